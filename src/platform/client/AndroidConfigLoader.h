// Reads the enciphered client configuration from the package, stores its values in the client
// configuration, copies five of them into the client information, and tells the bridge
// manager that the configuration is read, in every case (a missing, undecipherable or
// malformed file leaves defaults, and start-up goes on). Added by the Android bridge; runs
// once, from before its first frame, and stays on the object afterwards.
#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "framework/ZvBehaviour.h"

class AndroidConfigLoader : public ZvLib::ZvBehaviour {
 public:
  static constexpr const char* kName = "AndroidConfigLoader";

  // Each member of the JSON object whose value is an array of exactly one element is stored
  // under its name (keys compare without case; a later member replaces an earlier one) as
  // that element's text. False for an empty text or one that is not a JSON object.
  static bool ReadData(const std::string& fileText);
  // The five client values from the configuration (each its default when missing or when it
  // does not read as its kind).
  static void ReadCientInfo();

  bool finished() const { return finished_; }

 protected:
  void onStart() override;

 private:
  engine::Routine Load();
  bool finished_ = false;
};
