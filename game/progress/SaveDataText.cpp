/*
 * Converts SaveData to JSON text and back. The writer adds members in the order of the struct and
 * refuses times that JSON cannot hold. The reader is strict about the type of what is present but
 * lenient about what is absent: a missing member keeps its default, an unknown one is ignored, and
 * a wrong type ends the read with SaveFormatError, so no half-read record is returned.
 */
#include "game/progress/SaveDataText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/core/CharConv.h"
#include "engine/core/Json.h"
#include "game/progress/SaveFormatError.h"

namespace System {

namespace {

using engine::OrderedJson;

// A float written with the fewest digits that read back as the same float (0.1f as 0.1).
double ShortestDouble(float value) {
  char buffer[32];
  const auto result = engine::ShortestToChars(buffer, buffer + sizeof buffer, value);
  double out = 0;
  // Widening 0.1f directly would give 0.10000000149011612 in the file. Parsing its short text
  // "0.1" as a double gives the double that prints as 0.1, and the float Read narrows that back to
  // 0.1f.
  engine::FromChars(buffer, result.ptr, out);
  return out;
}

// JSON has no NaN or infinity; the library would write null, which Read then rejects as not a
// number.
void CheckFinite(double value, const char* member) {
  if (!std::isfinite(value)) throw std::invalid_argument(std::string("save record: ") + member + " is not a finite number");
}

void Read(const OrderedJson& j, bool& out, const char* member) {
  if (!j.is_boolean()) throw SaveFormatError(std::string(member) + " is not true or false");
  out = j.get<bool>();
}

// The parser stores non-negative whole numbers as unsigned and negative ones as signed, hence the
// two branches. Comparing in 64 bits before the cast keeps a large value from wrapping: 2147483647
// is accepted, 2147483648 throws, and so does 5.0, which is stored as a floating-point number.
void Read(const OrderedJson& j, std::int32_t& out, const char* member) {
  constexpr auto lo = std::numeric_limits<std::int32_t>::min();
  constexpr auto hi = std::numeric_limits<std::int32_t>::max();
  if (j.is_number_unsigned() && j.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)) {
    out = static_cast<std::int32_t>(j.get<std::uint64_t>());
  } else if (j.is_number_integer() && !j.is_number_unsigned() && j.get<std::int64_t>() >= lo &&
             j.get<std::int64_t>() <= hi) {
    out = static_cast<std::int32_t>(j.get<std::int64_t>());
  } else {
    throw SaveFormatError(std::string(member) + " is not a 32-bit whole number");
  }
}

void Read(const OrderedJson& j, double& out, const char* member) {
  if (!j.is_number()) throw SaveFormatError(std::string(member) + " is not a number");
  out = j.get<double>();
}

void Read(const OrderedJson& j, float& out, const char* member) {
  double value = 0;
  Read(j, value, member);
  // Checked before the cast, since converting a double beyond float's range, such as 1e39, is
  // undefined.
  if (std::abs(value) > std::numeric_limits<float>::max()) throw SaveFormatError(std::string(member) + " is out of range");
  out = static_cast<float>(value);
}

// Reads the member when present; a missing member keeps the value it has.
template <class T>
void ReadMember(const OrderedJson& object, const char* member, T& out) {
  // A member that is present but null is not missing: it reaches Read and throws.
  if (auto it = object.find(member); it != object.end()) Read(*it, out, member);
}

// Without this check a record of another type would pass unnoticed: find on a JSON array returns
// end(), so "[]" would load as a record of defaults.
const OrderedJson& ObjectIn(const OrderedJson& j, const char* what) {
  if (!j.is_object()) throw SaveFormatError(std::string(what) + " is not an object");
  return j;
}

// A range-for over a JSON object walks its values and over a single number visits it once, so the
// type is checked before the loop.
const OrderedJson& ArrayIn(const OrderedJson& j, const char* what) {
  if (!j.is_array()) throw SaveFormatError(std::string(what) + " is not an array");
  return j;
}

}  // namespace

std::string WriteSaveDataText(const SaveData& saveData) {
  OrderedJson levels = OrderedJson::array();
  for (const LevelData& level : saveData.LevelDataArray) {
    CheckFinite(level.Time, "Time");
    OrderedJson entry = OrderedJson::object();
    entry["Unlocked"] = level.Unlocked;
    entry["Points"] = level.Points;
    entry["Time"] = level.Time;
    levels.push_back(std::move(entry));
  }
  OrderedJson skins = OrderedJson::array();
  // The bool copy matters because vector<bool> hands out proxy objects, not bools.
  for (bool owned : saveData.SkinUnlockedArray) skins.push_back(owned);
  CheckFinite(saveData.TotalTime, "TotalTime");

  OrderedJson record = OrderedJson::object();
  record["LevelDataArray"] = std::move(levels);
  record["SkinUnlockedArray"] = std::move(skins);
  record["Points"] = saveData.Points;
  record["CurrentActiveSkin"] = saveData.CurrentActiveSkin;
  record["TotalPoints"] = saveData.TotalPoints;
  record["TotalTime"] = ShortestDouble(saveData.TotalTime);
  record["AdCount"] = saveData.AdCount;
  record["MaxShownAdCount"] = saveData.MaxShownAdCount;
  return record.dump(4);  // one member or element per line, four spaces a level
}

SaveData ReadSaveDataText(const std::string& text) {
  // The parser would reject empty text too; this only gives the case its own message.
  if (text.empty()) throw SaveFormatError("record text is empty");
  OrderedJson document;
  try {
    // A number too large for a double, such as 1e999, also makes the parse throw and gets the same
    // message.
    document = OrderedJson::parse(text);
  } catch (const OrderedJson::exception&) {
    throw SaveFormatError("record text is not JSON");
  }
  const OrderedJson& record = ObjectIn(document, "record");

  SaveData out;
  if (auto it = record.find("LevelDataArray"); it != record.end()) {
    for (const OrderedJson& j : ArrayIn(*it, "LevelDataArray")) {
      const OrderedJson& entry = ObjectIn(j, "LevelDataArray entry");
      // A fresh entry each time, so a missing member falls back to the default and not to the
      // previous level's value. Even an empty object adds an entry, which keeps positions equal to
      // build indexes.
      LevelData level;
      ReadMember(entry, "Unlocked", level.Unlocked);
      ReadMember(entry, "Points", level.Points);
      ReadMember(entry, "Time", level.Time);
      out.LevelDataArray.push_back(level);
    }
  }
  if (auto it = record.find("SkinUnlockedArray"); it != record.end()) {
    for (const OrderedJson& j : ArrayIn(*it, "SkinUnlockedArray")) {
      bool owned = false;
      Read(j, owned, "SkinUnlockedArray entry");
      out.SkinUnlockedArray.push_back(owned);
    }
  }
  ReadMember(record, "Points", out.Points);
  ReadMember(record, "CurrentActiveSkin", out.CurrentActiveSkin);
  ReadMember(record, "TotalPoints", out.TotalPoints);
  ReadMember(record, "TotalTime", out.TotalTime);
  ReadMember(record, "AdCount", out.AdCount);
  ReadMember(record, "MaxShownAdCount", out.MaxShownAdCount);
  return out;
}

}  // namespace System
