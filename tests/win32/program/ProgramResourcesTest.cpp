// What Windows reads from tornakel.exe before and without running it: the version information
// Explorer's Properties show, the icon at the sizes Explorer, the taskbar and the Start menu ask
// for, and the manifest. Read from the built program, as the system reads them.
//
// resources_tests PROGRAM VERSION PUBLISHER

#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>
#include <vector>

namespace {

std::wstring program, version, publisher;

std::wstring Wide(const char* text)
{
    return {text, text + std::char_traits<char>::length(text)};
}

class ProgramResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module, nullptr) << "cannot read " << std::string(program.begin(), program.end());
    }
    void TearDown() override
    {
        if (module)
            FreeLibrary(module);
    }

    std::string Resource(LPCWSTR type, LPCWSTR name) const
    {
        const HRSRC found = FindResourceW(module, name, type);
        if (!found)
            return {};
        const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
        return {bytes, bytes + SizeofResource(module, found)};
    }

    HMODULE module = nullptr;
};

TEST_F(ProgramResources, VersionInformationNamesTheProductItsVersionAndItsMakers)
{
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), nullptr);
    ASSERT_GT(size, 0u) << "no version information";
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    const std::wstring numbers = std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
                                 std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"." +
                                 std::to_wstring(HIWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(numbers, version) << "the numbers of the file version";
    EXPECT_EQ(LOWORD(fixed->dwFileVersionLS), 0);
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);

    // The strings, in the language and code page the block says they are in.
    struct Translation {
        WORD language, codePage;
    }* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &length));
    ASSERT_GE(length, sizeof(Translation));
    wchar_t prefix[64];
    swprintf(prefix, 64, L"\\StringFileInfo\\%04x%04x\\", translation->language, translation->codePage);
    auto text = [&](const wchar_t* name) -> std::wstring {
        wchar_t* value = nullptr;
        UINT characters = 0;
        if (!VerQueryValueW(block.data(), (prefix + std::wstring(name)).c_str(), reinterpret_cast<void**>(&value),
                            &characters) ||
            !value)
            return L"(none)";
        return std::wstring(value);
    };
    EXPECT_EQ(text(L"ProductName"), L"Tornakel");
    EXPECT_EQ(text(L"FileDescription"), L"Tornakel");
    EXPECT_EQ(text(L"ProductVersion"), version);
    EXPECT_EQ(text(L"FileVersion"), version);
    EXPECT_EQ(text(L"CompanyName"), publisher);
    EXPECT_EQ(text(L"OriginalFilename"), L"tornakel.exe");
    const std::wstring copyright = text(L"LegalCopyright");
    EXPECT_EQ(copyright.rfind(L"Copyright ", 0), 0u);
    EXPECT_NE(copyright.find(publisher), std::wstring::npos) << std::string(copyright.begin(), copyright.end());
}

TEST_F(ProgramResources, TheFirstIconHasEverySizeTheDesktopAsksFor)
{
    // The group of the first icon: a header of three words, then one 14-byte entry per image.
    const std::string group = Resource(reinterpret_cast<LPCWSTR>(RT_GROUP_ICON), MAKEINTRESOURCEW(1));
    ASSERT_GE(group.size(), 6u) << "no icon";
    const auto word = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(group[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(group[at + 1])) << 8;
    };
    const unsigned count = word(4);
    ASSERT_EQ(group.size(), 6u + 14u * count);
    std::set<unsigned> sizes;
    for (unsigned i = 0; i < count; ++i) {
        const auto* entry = reinterpret_cast<const unsigned char*>(group.data() + 6 + 14 * i);
        const unsigned width = entry[0] ? entry[0] : 256, height = entry[1] ? entry[1] : 256;
        EXPECT_EQ(width, height);
        sizes.insert(width);
        EXPECT_EQ(word(6 + 14 * i + 6), 32u) << "full colour with an alpha channel";
    }
    EXPECT_EQ(sizes, (std::set<unsigned>{16, 24, 32, 48, 256}));
    // And the system loads it at the taskbar's size.
    const HICON icon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0));
    EXPECT_NE(icon, nullptr);
    DestroyIcon(icon);
}

TEST_F(ProgramResources, TheManifestAsksForNoElevationCurrentControlsAndDpiAwareness)
{
    const std::string manifest = Resource(reinterpret_cast<LPCWSTR>(RT_MANIFEST), reinterpret_cast<LPCWSTR>(CREATEPROCESS_MANIFEST_RESOURCE_ID));
    ASSERT_FALSE(manifest.empty()) << "no manifest";
    const auto has = [&](const std::string& part) { return manifest.find(part) != std::string::npos; };
    EXPECT_TRUE(has(R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)"));
    EXPECT_TRUE(has(R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")"));
    EXPECT_TRUE(has(">PerMonitorV2, System</dpiAwareness>"));
    EXPECT_TRUE(has(">true</dpiAware>"));
    const char* const windows[] = {
        "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  // Vista
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
    };
    for (const char* id : windows)
        EXPECT_TRUE(has(std::string("<supportedOS Id=\"") + id + "\"/>")) << id;
    EXPECT_TRUE(has("version=\"" + std::string(version.begin(), version.end()) + ".0\""));
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 4) {
        fprintf(stderr, "usage: resources_tests PROGRAM VERSION PUBLISHER\n");
        return 2;
    }
    program = Wide(argv[1]);
    version = Wide(argv[2]);
    publisher = Wide(argv[3]);
    return RUN_ALL_TESTS();
}
