#pragma once

// Scratch folders and the game's own files, for every test that reads or writes files.

#include <filesystem>
#include <string>

// The game's files (File1.txt, vrolijk.mp3, champion.mid) in the source tree.
std::filesystem::path AssetsFolder();
// The whole of one of them.
std::string AssetBytes(const std::string& name);

// A fresh folder that is the current directory while it lives, since the game looks its files up
// there, and is removed afterwards. Each test has its own: tests run in parallel processes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes the file whole and gives its path.
    std::filesystem::path Write(const std::filesystem::path& name, const std::string& bytes) const;
    // One of the game's own files, or all three.
    void CopyAsset(const std::string& name) const;
    void CopyAssets() const;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};
