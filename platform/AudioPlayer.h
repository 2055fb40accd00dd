#pragma once
#include <string>
class AudioPlayer { public: void Open(const std::string&){} void Play(){} void Close(){} bool IsOpen() const {return false;} };
