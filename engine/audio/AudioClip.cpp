#include "engine/audio/AudioClip.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/core/ContentError.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), data_(std::move(samples)) {
  if (channels_ != 1 && channels_ != 2) throw std::invalid_argument("an audio clip has one or two channels");
  if (frequency_ <= 0) throw std::invalid_argument("an audio clip needs a positive frequency");
  if (data_.size() % static_cast<std::size_t>(channels_) != 0)
    throw std::invalid_argument("an audio clip holds whole sample frames");
}

AudioClip AudioClip::Load(const std::filesystem::path& file, const std::string& name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(name + ": cannot read the file");
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw ContentError(name + ": cannot read the file");
  std::string ext = file.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".wav") return FromWav(bytes, name);
  if (ext == ".ogg") return FromOgg(bytes, name);
  throw ContentError(name + ": not a sound file (.wav or .ogg)");
}

}  // namespace engine
