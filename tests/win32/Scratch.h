#pragma once

// A scratch folder of the test's own, made the current directory for the test's length, so that
// bare file names are looked up in it as the game looks up its files.

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

class ScratchFolder {
public:
    ScratchFolder()
    {
        wchar_t temp[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, temp);
        wchar_t name[MAX_PATH + 1] = {};
        GetTempFileNameW(temp, L"trn", 0, name);  // makes the file, so the name is ours
        folder_ = name;
        std::filesystem::remove(folder_);
        std::filesystem::create_directory(folder_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(folder_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return folder_; }

    // Writes `bytes` into `name` in the folder.
    void Write(const std::filesystem::path& name, const std::string& bytes) const
    {
        std::ofstream out(folder_ / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        EXPECT_TRUE(out.good()) << name;
    }

private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};

// The whole of one of the game's asset files.
inline std::string AssetBytes(const char* name)
{
    std::ifstream in(std::filesystem::path(TORNAKEL_ASSETS) / name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
