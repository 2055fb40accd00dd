#include "Scratch.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <stdlib.h>

namespace fs = std::filesystem;

#ifndef TORNAKEL_ASSETS
#error "TORNAKEL_ASSETS must name the folder of the game's files"
#endif

fs::path AssetsFolder()
{
    return TORNAKEL_ASSETS;
}

ScratchFolder::ScratchFolder() : previous_(fs::current_path())
{
    std::string pattern = (fs::temp_directory_path() / "tornakel-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error(std::string("no scratch folder: ") + std::strerror(errno));
    path_ = pattern;
    fs::current_path(path_);
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
}

fs::path ScratchFolder::Write(const std::string& name, const std::string& bytes) const
{
    const fs::path path = path_ / name;
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.good())
        throw std::runtime_error("cannot write " + path.string());
    return path;
}

void ScratchFolder::CopyAsset(const std::string& name) const
{
    const fs::path source = AssetsFolder() / name;
    if (!fs::is_regular_file(source))
        throw std::runtime_error("the game's file is missing: " + source.string());
    fs::copy_file(source, path_ / name, fs::copy_options::overwrite_existing);
}

void ScratchFolder::CopyAssets() const
{
    for (const char* name : {"File1.txt", "vrolijk.mp3", "champion.mid"})
        CopyAsset(name);
}
