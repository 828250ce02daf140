/*
 * Keeps an effect's templates as numbered files "<base>.pNN" in the userdata folder, where the
 * base is the current parameter file without its last four characters. A template file holds its
 * display name as the first line, followed by the blocks WriteParameterValues appends.
 * ListTemplates reads those first lines. SaveTemplate and LoadTemplate then resolve a name against
 * the listing the caller passes back, not against a fresh read of the folder. SaveTemplate writes
 * over the listed file of the same name, or else into the lowest number used neither in the
 * listing nor on disk.
 */
#include "templates/template_files.h"

#include "common/file_text.h"
#include "common/files.h"
#include "templates/parameter_values.h"
#include "templates/template_names.h"

#include <algorithm>
#include <array>

namespace pelto {

namespace fs = std::filesystem;

namespace {

// Only the first 100 files in name order are read; later ones are left out of the listing.
constexpr size_t kMaxListed = 100;

char Lower(char c) {
    // Lowers only ASCII letters; any other byte, UTF-8 included, must match exactly.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// The template files of base in the userdata folder, by name.
Result<std::vector<std::string>> TemplateFilesOnDisk(const Workspace& ws, const std::string& base) {
    std::vector<std::string> names;
    const fs::path folder = ws.UserDataFolder();
    std::error_code ec;
    // A missing folder means no templates yet: an empty list, not an error. A failure of exists
    // itself also ends here.
    if (!fs::exists(folder, ec))
        return names;
    auto files = FolderFileNames(folder);
    if (!files)
        return files.error();
    for (std::string& name : *files)
        if (TemplateNumberOf(name, base) > 0)
            names.push_back(std::move(name));
    // A byte-wise sort; for one spelling of the base, the order follows the two-digit number.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

Result<std::string> TemplateBaseName(const Workspace& ws) {
    const std::string& file = ws.CurrentParameterFile;
    // The last four characters count as the extension, so "glow.abc" gives the base "glow". A name
    // of four characters or fewer leaves no base.
    if (file.size() <= 4)
        return MakeError("", 0, "no effect is chosen, so it has no templates");
    return file.substr(0, file.size() - 4);
}

std::string TemplateFileName(const std::string& base, int number) {
    std::string digits = std::to_string(number);
    // The leading zero keeps every name exactly four characters longer than the base, as
    // TemplateNumberOf requires: 7 gives "glow.p07", 42 gives "glow.p42".
    return base + ".p" + (number < 10 ? "0" + digits : digits);
}

int TemplateNumberOf(const std::string& fileName, const std::string& base) {
    // Returns 0 for any mismatch. "glow.p00" also yields 0, so 0 always means "not a template".
    // Case is ignored for the base and the "p", so "GLOW.P07" with base "glow" gives 7.
    if (fileName.size() != base.size() + 4)
        return 0;
    if (!EqualNoCase(std::string_view(fileName).substr(0, base.size()), base))
        return 0;
    std::string_view ext = std::string_view(fileName).substr(base.size());
    if (ext[0] != '.' || Lower(ext[1]) != 'p')
        return 0;
    if (ext[2] < '0' || ext[2] > '9' || ext[3] < '0' || ext[3] > '9')
        return 0;
    return (ext[2] - '0') * 10 + (ext[3] - '0');
}

Result<std::vector<TemplateEntry>> ListTemplates(const Workspace& ws) {
    Result<std::string> base = TemplateBaseName(ws);
    if (!base)
        return base.error();
    Result<std::vector<std::string>> files = TemplateFilesOnDisk(ws, *base);
    if (!files)
        return files.error();
    std::vector<TemplateEntry> entries;
    for (const std::string& file : *files) {
        if (entries.size() >= kMaxListed)
            break;
        // One unreadable file fails the whole listing.
        Result<std::string> bytes = ReadFileBytes(ws.UserDataFolder() / file);
        if (!bytes)
            return bytes.error();
        // Without a line break, find_first_of gives npos and substr takes the whole file as the
        // name.
        size_t end = bytes->find_first_of("\r\n");
        entries.push_back({FileTextToUtf8(std::string_view(*bytes).substr(0, end)), file});
    }
    return entries;
}

Status SaveTemplate(Workspace& ws, const std::string& name,
                    const std::vector<std::string>& parameterNames,
                    const std::vector<TemplateEntry>& listed,
                    const std::function<bool(const std::string& name)>& confirmOverwrite,
                    bool* declined, std::vector<Error>* leftOut) {
    if (declined)
        *declined = false;
    if (leftOut)
        leftOut->clear();
    Result<std::string> base = TemplateBaseName(ws);
    if (!base)
        return base.error();
    if (name.empty())
        return MakeError("", 0, "the template needs a name");
    if (name.find_first_of("\r\n") != std::string::npos)
        return MakeError("", 0, "a template name cannot hold a line break");

    std::string target;
    auto existing = std::find_if(listed.begin(), listed.end(),
                                 [&](const TemplateEntry& e) { return e.name == name; });
    if (existing != listed.end()) {
        // With no callback, overwriting is refused. The caller learns this only through *declined,
        // since the status is Ok.
        if (!confirmOverwrite || !confirmOverwrite(name)) {
            if (declined)
                *declined = true;
            return Status::Ok();
        }
        // The listing comes from the caller, so its file name is checked against this effect's
        // base before it is written over.
        if (TemplateNumberOf(existing->file, *base) == 0)
            return MakeError(existing->file, 0, "is not a template file of this effect");
        target = existing->file;
    } else {
        // The smallest number that neither the listing nor the folder uses.
        std::array<bool, kMaxTemplateNumber + 1> used{};
        for (const TemplateEntry& e : listed)
            used[static_cast<size_t>(TemplateNumberOf(e.file, *base))] = true;
        // The folder is read again because the listing stops at 100 and may be older than the
        // folder's contents.
        Result<std::vector<std::string>> onDisk = TemplateFilesOnDisk(ws, *base);
        if (!onDisk)
            return onDisk.error();
        for (const std::string& f : *onDisk)
            used[static_cast<size_t>(TemplateNumberOf(f, *base))] = true;
        int number = 1;
        // With 01, 02 and 04 taken, number stops at 3.
        while (number <= kMaxTemplateNumber && used[static_cast<size_t>(number)])
            ++number;
        if (number > kMaxTemplateNumber)
            return MakeError(
                PathText(ws.UserDataFolder()), 0,
                "all 99 template numbers of this effect (" + TemplateFileName(*base, 1) + " to " +
                    TemplateFileName(*base, kMaxTemplateNumber) + ") are taken; nothing was saved");
        target = TemplateFileName(*base, number);
    }

    std::string text = name + "\r\n";
    for (const std::string& parameter : parameterNames) {
        Status st = WriteParameterValues(ws, parameter, text);
        if (st)
            continue;
        // Without leftOut, the first failing parameter ends the save before anything is written.
        // With it, failures are collected and the other parameters are still saved.
        if (!leftOut)
            return st;
        leftOut->push_back(st.error()); // text is unchanged by a failed block
    }
    std::error_code ec;
    // A failure to create the folder is not checked here; it is left to the write that follows.
    fs::create_directories(ws.UserDataFolder(), ec);
    // Converted back with Utf8ToFileText, the counterpart of the FileTextToUtf8 used when listing
    // and reading.
    return WriteFileAtomic(ws.UserDataFolder() / target, Utf8ToFileText(text));
}

Status ReadTemplateFile(Workspace& ws, const fs::path& path,
                        const std::function<void(int position)>& showParameter) {
    // A template is a few lines per value: far below this, also with every parameter set.
    constexpr size_t kMaxTemplateBytes = size_t{16} << 20;
    Result<std::string> bytes = ReadFileBytes(path, kMaxTemplateBytes);
    if (!bytes)
        return bytes.error();
    std::vector<std::string> lines = SplitLines(FileTextToUtf8(*bytes));
    return ReadParameterValues(ws, lines, 1, PathText(path), showParameter);
}

Status LoadTemplate(Workspace& ws, const std::string& name,
                    const std::vector<TemplateEntry>& listed,
                    const std::function<void(int position)>& showParameter) {
    auto it = std::find_if(listed.begin(), listed.end(),
                           [&](const TemplateEntry& e) { return e.name == name; });
    if (it == listed.end())
        return MakeError("", 0, "there is no template named \"" + name + "\"");
    // A name holding a path separator or ".." is refused, so the path built below names a file
    // directly inside the userdata folder.
    if (it->file.find('/') != std::string::npos || it->file.find('\\') != std::string::npos ||
        it->file.find("..") != std::string::npos)
        return MakeError(it->file, 0, "is not a file of the userdata folder");
    return ReadTemplateFile(ws, ws.UserDataFolder() / it->file, showParameter);
}

} // namespace pelto
