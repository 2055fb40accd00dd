/*
 * Gives a test a private current directory and fills it with files. ScratchFolder creates a
 * randomly named folder, enters it, and on destruction goes back and deletes it. Write and the
 * copy functions use its full path, so they work even if the current directory has changed since.
 */
#include "Scratch.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

#ifndef TORNAKEL_ASSETS
#error "TORNAKEL_ASSETS must name the folder of the game's files"
#endif

fs::path AssetsFolder()
{
    return TORNAKEL_ASSETS;
}

std::string AssetBytes(const std::string& name)
{
    const fs::path path = AssetsFolder() / name;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("the game's file is missing: " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace {

// A folder no one else has: creating it fails if the name is taken, so a name guessed by another
// process is never shared, only tried again.
fs::path NewFolder()
{
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device seed;
    std::mt19937_64 random((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
    // Both bounds are inclusive: the array holds 36 characters and a terminator, so the last index
    // is 37 - 2 = 35.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof digits - 2);
    const fs::path temp = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "tornakel-test-";
        for (int i = 0; i < 10; ++i)
            name += digits[pick(random)];
        // A false result means the folder already exists, so another name is drawn.
        if (fs::create_directory(temp / name))
            return temp / name;
    }
    throw std::runtime_error("no scratch folder in " + temp.string());
}

} // namespace

// The old directory is recorded before the constructor body changes it.
ScratchFolder::ScratchFolder() : previous_(fs::current_path()), path_(NewFolder())
{
    fs::current_path(path_);
}

ScratchFolder::~ScratchFolder()
{
    // The error code overloads keep the destructor from throwing on a file system error. Leaving
    // the folder comes first, since Windows does not remove a process's current directory.
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
}

fs::path ScratchFolder::Write(const fs::path& name, const std::string& bytes) const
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
