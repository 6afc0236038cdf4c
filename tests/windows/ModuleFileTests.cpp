// Checks of the built Windows module file: its exports and imports, its version
// resource and its manifest, read both from the file's bytes and through the
// Windows API (these tests run under Wine).
#include "ModuleFileLocation.h"
#include "PortableExecutable.h"
#include "VersionInfoBlock.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace
{
// These values are compared with the image's header fields and with the resource tree's type, id
// and language numbers.
constexpr std::uint16_t machineAmd64 = 0x8664;
constexpr std::uint16_t imageFileDll = 0x2000;
constexpr std::uint32_t versionResourceType = 16;
constexpr std::uint32_t manifestResourceType = 24;
constexpr std::uint32_t languageEnglishUs = 0x0409;

// Compared as an ordered vector, so both the table's order and its exact set of keys matter.
const std::vector<std::pair<std::string, std::string>> expectedStrings {
    { "CompanyName", "Zedezo Audio" },
    { "FileDescription", "Vozarev Reverb" },
    { "FileVersion", "1.0.1" },
    { "ProductName", "Vozarev Reverb" },
    { "ProductVersion", "1.0.1" },
};

// One expected 32-bit word of the fixed version block, checked both in the parsed bytes and in
// what Windows returns.
struct FixedField
{
    const char* name;
    std::size_t index; // 32-bit word index in VS_FIXEDFILEINFO
    std::uint32_t expected;
};

// The indices run from 0 to 12, the 13 words of the 52-byte block that FixedFileInfo checks by
// size.
const std::vector<FixedField> expectedFixedInfo {
    { "signature", 0, 0xFEEF04BDu },
    { "structure version", 1, 0x00010000u },
    { "file version, high", 2, 0x00010000u }, // 1.0
    { "file version, low", 3, 0x00010000u },  // .1.0
    { "product version, high", 4, 0 },
    { "product version, low", 5, 0 },
    { "flags mask", 6, 0 },
    { "flags", 7, 0 },
    { "operating system", 8, 0 },
    { "file type", 9, 0 },
    { "file subtype", 10, 0 },
    { "file date, high", 11, 0 },
    { "file date, low", 12, 0 },
};

// The first call returns the needed length including the terminator. Example: "abc" gives 4, so
// the buffer holds 4 and the resize drops the terminator, leaving 3. If conversion fails and
// returns 0, std::max keeps one slot, and the resize then leaves an empty string.
std::wstring widened (const std::string& text)
{
    const auto length = MultiByteToWideChar (CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide (static_cast<std::size_t> (std::max (length, 1)), L'\0');
    MultiByteToWideChar (CP_UTF8, 0, text.c_str(), -1, wide.data(), length);
    wide.resize (wide.size() - 1);
    return wide;
}

// Parsed once, on first use, and shared by every test. If fromFile throws, the exception fails the
// calling test, and the next call tries again.
const PortableExecutable& moduleImage()
{
    static const auto image = PortableExecutable::fromFile (windowsModuleFile);
    return image;
}

// Copies every resource, then erases those of other types, keeping the parser's order.
std::vector<PortableExecutable::Resource> resourcesOfType (std::uint32_t type)
{
    auto all = moduleImage().resources();
    all.erase (std::remove_if (all.begin(), all.end(), [type] (const auto& r) { return r.type != type; }), all.end());
    return all;
}

// Throws unless there is exactly one version resource, so a test calling it fails with that
// message instead of reading the wrong block.
VersionInfoBlock versionInfo()
{
    const auto found = resourcesOfType (versionResourceType);
    if (found.size() != 1)
        throw std::runtime_error ("expected one version resource");
    return VersionInfoBlock::parse (found.front().data);
}

// The manifest's bytes are taken as they are, with no decoding.
std::string manifestText()
{
    const auto found = resourcesOfType (manifestResourceType);
    if (found.size() != 1)
        throw std::runtime_error ("expected one manifest");
    return { found.front().data.begin(), found.front().data.end() };
}

// The element of the manifest that opens with `opening`, up to its closing '>'.
std::string elementOf (const std::string& manifest, const std::string& opening)
{
    // An absent opening gives an empty string, so the attribute searches on it fail. If no '>'
    // follows, the count is huge and substr clamps it to the end of the text.
    const auto start = manifest.find (opening);
    if (start == std::string::npos)
        return {};
    return manifest.substr (start, manifest.find ('>', start) - start);
}
} // namespace

TEST (ModuleFile, IsA64BitDll)
{
    // The characteristics test only needs the DLL bit to be set; other bits may be set too.
    EXPECT_EQ (moduleImage().machine(), machineAmd64);
    EXPECT_NE (moduleImage().characteristics() & imageFileDll, 0);
}

TEST (ModuleFile, ExportsTheVst3EntryPointsAndNothingElse)
{
    // Sorted first, so the export table's order does not matter, but any extra or missing name
    // fails the comparison.
    auto names = moduleImage().exportedNames();
    std::sort (names.begin(), names.end());
    EXPECT_EQ (names, (std::vector<std::string> { "ExitDll", "GetPluginFactory", "InitDll" }));
}

// Users have Windows and nothing else: no mingw runtime (libstdc++, libgcc,
// libwinpthread) or image library DLL may be needed.
TEST (ModuleFile, ImportsOnlyDllsOfTheWindowsSystemDirectory)
{
    wchar_t systemDirectory[MAX_PATH] {};
    // A result of 0 means the call failed, and no path built from it could be trusted.
    ASSERT_GT (GetSystemDirectoryW (systemDirectory, MAX_PATH), 0u);

    const auto imports = moduleImage().importedLibraries();
    // An empty list would pass the loop without checking anything, so it is rejected first.
    ASSERT_FALSE (imports.empty());
    for (const auto& library : imports)
    {
        // Each imported name is looked up as a file directly in the system directory.
        // GetFileAttributesW answers INVALID_FILE_ATTRIBUTES when no such file exists.
        const auto path = std::wstring (systemDirectory) + L"\\" + widened (library);
        EXPECT_NE (GetFileAttributesW (path.c_str()), INVALID_FILE_ATTRIBUTES) << library << " is not a system DLL";
    }
}

TEST (ModuleFile, CarriesOneVersionResourceAndOneManifest)
{
    const auto versions = resourcesOfType (versionResourceType);
    ASSERT_EQ (versions.size(), 1u);
    EXPECT_EQ (versions.front().id, 1u);
    EXPECT_EQ (versions.front().language, languageEnglishUs);

    const auto manifests = resourcesOfType (manifestResourceType);
    ASSERT_EQ (manifests.size(), 1u);
    // Id 2 is the same resource name the activation context test asks Windows to load.
    EXPECT_EQ (manifests.front().id, 2u);
}

TEST (ModuleFile, MalformedImagesAreRejected)
{
    std::ifstream file (windowsModuleFile, std::ios::binary);
    const std::vector<std::uint8_t> module { std::istreambuf_iterator<char> (file), {} };
    // The file must be longer than 4096 bytes for the "sections cut off" case to be a real
    // truncation.
    ASSERT_GT (module.size(), 4096u);

    // Writes `offset` little-endian into the four bytes at 0x3c, where the constructor reads the
    // PE header's position.
    auto withPeHeaderAt = [&module] (std::uint32_t offset)
    {
        auto copy = module;
        for (std::size_t i = 0; i < 4; ++i)
            copy.at (0x3c + i) = static_cast<std::uint8_t> (offset >> (8 * i));
        return copy;
    };
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases {
        { "empty", {} },
        { "MZ signature only", { 'M', 'Z' } },
        { "headers cut short", { module.begin(), module.begin() + 300 } },
        { "sections cut off", { module.begin(), module.begin() + 4096 } },
        { "PE header offset past the end", withPeHeaderAt (0x7fffffffu) },
        { "PE header offset where there is none", withPeHeaderAt (0x40) },
    };
    // The whole block is inside EXPECT_THROW, so a throw from the constructor, resources or
    // importedLibraries all count. Example: "empty" throws on the very first read, and "MZ
    // signature only" throws when the offset at 0x3c is read past the end.
    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE (name);
        EXPECT_THROW ({
            const PortableExecutable image (bytes);
            image.resources();
            image.importedLibraries();
        }, std::runtime_error);
    }
}

TEST (VersionResource, FixedFileInfo)
{
    const auto root = versionInfo();
    EXPECT_EQ (root.key, "VS_VERSION_INFO");
    EXPECT_FALSE (root.isText);
    // 52 bytes are the 13 words checked below. A shorter value would make valueWord read beyond
    // it.
    ASSERT_EQ (root.value.size(), 52u);
    for (const auto& field : expectedFixedInfo)
        EXPECT_EQ (root.valueWord (field.index), field.expected) << field.name;
}

TEST (VersionResource, OneStringTableWithExactlyTheFiveStringsInOrder)
{
    const auto root = versionInfo();
    const auto* stringFileInfo = root.child ("StringFileInfo");
    ASSERT_NE (stringFileInfo, nullptr);
    // Exactly one table is allowed, so a second language's table fails here.
    ASSERT_EQ (stringFileInfo->children.size(), 1u);

    const auto& table = stringFileInfo->children.front();
    EXPECT_EQ (table.key, "040904E4");

    std::vector<std::pair<std::string, std::string>> strings;
    for (const auto& entry : table.children)
    {
        EXPECT_TRUE (entry.isText) << entry.key;
        // Every entry must be text and carry its terminator, and this is checked per key so that
        // failures name the entry.
        EXPECT_TRUE (entry.textTerminated) << entry.key;
        strings.emplace_back (entry.key, entry.text);
    }
    EXPECT_EQ (strings, expectedStrings);
}

TEST (VersionResource, TranslationIsUsEnglishInCodePage1252)
{
    const auto root = versionInfo();
    const auto* varFileInfo = root.child ("VarFileInfo");
    ASSERT_NE (varFileInfo, nullptr);
    ASSERT_EQ (varFileInfo->children.size(), 1u);

    const auto& translation = varFileInfo->children.front();
    EXPECT_EQ (translation.key, "Translation");
    // Four bytes hold the two half-words. Together they form the same pair as the string table's
    // key "040904E4".
    ASSERT_EQ (translation.value.size(), 4u);
    EXPECT_EQ (translation.valueHalfWord (0), 0x0409);
    EXPECT_EQ (translation.valueHalfWord (1), 0x04E4);

    // The root may hold only StringFileInfo and VarFileInfo, nothing else.
    EXPECT_EQ (root.children.size(), 2u);
}

// What Windows itself reads from the file must agree with the bytes above.
TEST (VersionResource, WindowsReadsTheSameValues)
{
    const auto path = widened (windowsModuleFile);
    DWORD ignored = 0;
    // The size is asked for first, and the buffer is then allocated to fit it exactly.
    const auto size = GetFileVersionInfoSizeW (path.c_str(), &ignored);
    ASSERT_GT (size, 0u);
    std::vector<std::uint8_t> data (size);
    ASSERT_TRUE (GetFileVersionInfoW (path.c_str(), 0, size, data.data()));

    void* value = nullptr;
    UINT valueLength = 0;
    ASSERT_TRUE (VerQueryValueW (data.data(), L"\\", &value, &valueLength));
    // The root query must return exactly one VS_FIXEDFILEINFO. It is copied with memcpy into 13
    // words, so the same index table applies as for the parsed bytes.
    ASSERT_EQ (valueLength, sizeof (VS_FIXEDFILEINFO));
    std::uint32_t fixedWords[13] {};
    std::memcpy (fixedWords, value, sizeof (fixedWords));
    for (const auto& field : expectedFixedInfo)
        EXPECT_EQ (fixedWords[field.index], field.expected) << field.name;

    for (const auto& [key, expected] : expectedStrings)
    {
        // The query path uses the same table key that the parsed bytes were checked against.
        const auto query = L"\\StringFileInfo\\040904E4\\" + widened (key);
        ASSERT_TRUE (VerQueryValueW (data.data(), query.c_str(), &value, &valueLength)) << key;
        EXPECT_EQ (std::wstring (static_cast<const wchar_t*> (value)), widened (expected)) << key;
    }

    ASSERT_TRUE (VerQueryValueW (data.data(), L"\\VarFileInfo\\Translation", &value, &valueLength));
    ASSERT_EQ (valueLength, 4u);
    std::uint16_t translation[2] {};
    // The value is copied out rather than cast, because the pointer VerQueryValueW returns need
    // not suit uint16_t access.
    std::memcpy (translation, value, sizeof (translation));
    EXPECT_EQ (translation[0], 0x0409);
    EXPECT_EQ (translation[1], 0x04E4);
}

TEST (Manifest, AsksForTheCallersRightsAndCommonControls6)
{
    const auto manifest = manifestText();
    const auto level = elementOf (manifest, "<requestedExecutionLevel");
    // Each attribute is searched for only inside its own element, so the same text elsewhere in
    // the manifest does not count.
    EXPECT_NE (level.find ("level=\"asInvoker\""), std::string::npos) << manifest;

    const auto identity = elementOf (manifest, "<assemblyIdentity");
    EXPECT_NE (identity.find ("name=\"Microsoft.Windows.Common-Controls\""), std::string::npos) << manifest;
    EXPECT_NE (identity.find ("version=\"6.0.0.0\""), std::string::npos) << manifest;
}

// A manifest Windows cannot parse makes LoadLibrary fail with a side-by-side error.
TEST (Manifest, WindowsAcceptsItAsTheModulesActivationContext)
{
    const auto path = widened (windowsModuleFile);
    ACTCTXW context {};
    context.cbSize = sizeof (context);
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = path.c_str();
    // Resource name 2 is the manifest id that CarriesOneVersionResourceAndOneManifest requires.
    context.lpResourceName = MAKEINTRESOURCEW (2);

    const auto handle = CreateActCtxW (&context);
    ASSERT_NE (handle, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    ReleaseActCtx (handle);
}
