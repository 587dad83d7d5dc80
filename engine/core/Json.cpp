#include "engine/core/Json.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/FileRead.h"

namespace engine {

namespace {

// Deeper than any file of the game; the builders that walk a document recurse.
constexpr std::size_t kMaxJsonDepth = 256;

// Builds the document like the library's own reader, and keeps the path of the value being
// read and the nesting depth, so an error names its field and a deep file stops early.
class LocatingReader {
 public:
  explicit LocatingReader(Json& root) : dom_(root, /*allow_exceptions=*/false) {}

  bool null() { return Value() && dom_.null(); }
  bool boolean(bool v) { return Value() && dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return Value() && dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) { return Value() && dom_.number_float(v, s); }
  bool string(Json::string_t& v) { return Value() && dom_.string(v); }
  bool binary(Json::binary_t& v) { return Value() && dom_.binary(v); }
  bool start_object(std::size_t n) { return Value() && Open(false) && dom_.start_object(n); }
  bool key(Json::string_t& k) {
    path_.back().key = k;
    return dom_.key(k);
  }
  bool end_object() {
    path_.pop_back();
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return Value() && Open(true) && dom_.start_array(n); }
  bool end_array() {
    path_.pop_back();
    return dom_.end_array();
  }
  bool parse_error(std::size_t position, const std::string& /*token*/, const Json::exception& e) {
    errorAt_ = position;
    message_ = e.what();
    return false;
  }

  std::size_t errorAt() const { return errorAt_; }
  const std::string& message() const { return message_; }

  // "objects[2].components[0].Easing", or empty at the top.
  std::string Field() const {
    std::string out;
    for (const Level& l : path_) {
      if (l.array) {
        if (l.index > 0) out += "[" + std::to_string(l.index - 1) + "]";
      } else if (!l.key.empty()) {
        out += (out.empty() ? "" : ".") + l.key;
      }
    }
    return out;
  }

 private:
  struct Level {
    bool array = false;
    std::size_t index = 0;  // elements begun so far, in an array
    std::string key;
  };

  // A value begins: the next element of the array it sits in.
  bool Value() {
    if (!path_.empty() && path_.back().array) ++path_.back().index;
    return true;
  }
  bool Open(bool array) {
    if (path_.size() >= kMaxJsonDepth) {
      message_ = "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
      tooDeep_ = true;
      return false;
    }
    path_.push_back({array, 0, {}});
    return true;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  std::vector<Level> path_;
  std::size_t errorAt_ = 0;
  std::string message_;
  bool tooDeep_ = false;

 public:
  bool tooDeep() const { return tooDeep_; }
};

// The library's message without its tag and its own position.
std::string Plain(std::string message) {
  if (message.rfind("[json.exception.", 0) == 0) {
    if (const auto end = message.find("] "); end != std::string::npos) message.erase(0, end + 2);
  }
  if (message.rfind("parse error", 0) == 0) {
    if (const auto colon = message.find(": "); colon != std::string::npos) message.erase(0, colon + 2);
  }
  return message;
}

std::size_t LineAt(const std::string& text, std::size_t offset) {
  offset = std::min(offset, text.size());
  return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

}  // namespace

Json ParseJson(const std::string& text, const std::string& fileForErrors) {
  Json root;
  LocatingReader reader(root);
  const bool ok = Json::sax_parse(text, &reader, nlohmann::detail::input_format_t::json, /*strict=*/true,
                                  /*ignore_comments=*/true);
  if (ok) return root;
  std::size_t at = reader.errorAt();
  std::string problem = reader.message();
  if (reader.tooDeep()) {
    // Stopped by the depth check, not by the library: no position from it.
    at = text.size();
  } else {
    problem = Plain(problem);
  }
  const std::string where = reader.tooDeep() ? std::string() : "line " + std::to_string(LineAt(text, at)) + ": ";
  throw ContentError(fileForErrors, "", reader.Field(), "not valid JSON (" + where + problem + ")");
}

Json ReadJsonFile(const std::filesystem::path& path, const std::string& fileForErrors) {
  std::string text;
  try {
    text = ReadRegularFile(path);
  } catch (const FileReadError& e) {
    throw ContentError(fileForErrors, "", "", e.kind() == FileReadError::Kind::Missing ? "file not found" : e.what());
  }
  return ParseJson(text, fileForErrors);
}

std::optional<float> FiniteFloat(const Json& number) {
  const double d = number.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

}  // namespace engine
