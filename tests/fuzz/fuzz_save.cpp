// The save file's decoder: Base64, DES-CBC, UTF-16 and the record, then the record written
// back and read again unchanged.

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "FuzzTarget.h"
#include "game/progress/SaveDataText.h"
#include "game/progress/SaveFormatError.h"
#include "game/progress/SimpleEncryption.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  System::SaveData record;
  try {
    record = System::ReadSaveDataText(System::SimpleEncryption::Decrypt(content));
  } catch (const System::SaveFormatError&) {
    return 0;
  }
  std::string text;
  try {
    text = System::WriteSaveDataText(record);
  } catch (const std::invalid_argument&) {
    return 0;  // a time that is not finite is never written
  }
  if (!(System::ReadSaveDataText(text) == record)) std::abort();
  return 0;
}
