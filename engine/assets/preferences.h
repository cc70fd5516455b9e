#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The engine's typed key-value store, `preferences.json` in the profile. A key holds one value of one type; asking for
/// another type gives the default. Changes are written by `Save` or `SaveInBackground`, and also at a pause and when
/// the app ends.
namespace Engine::Preferences {

int GetInt(std::string_view key, int defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0);
std::string GetString(std::string_view key, std::string_view defaultValue = {});

void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);

bool HasKey(std::string_view key);
std::vector<std::string> Keys();
void DeleteKey(std::string_view key);
void DeleteAll();

/// Costs nothing if nothing has changed. False if the file could not be written.
bool Save();
/// The same on the writer thread, for a caller in the middle of a frame. If the write fails, the changes stay unsaved,
/// so that the next save tries again.
void SaveInBackground();

}  // namespace Engine::Preferences
