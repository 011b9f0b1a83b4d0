/*
 * Keeps a flat set of typed values in memory as one JSON object and mirrors it to a file. The
 * constructor loads: the raw text is read with a size limit, checked for nesting, repaired and
 * parsed, and then each value is checked against the schema or the store's own limits. Setters go
 * through Put, which applies the same schema check and reports real changes to Changed; that marks
 * the store dirty and, with autoSave on and no transaction open, calls Save. Save turns the object
 * into text and hands it to WriteFile, which replaces the file by rename. The dirty flag, the
 * write block and the transaction count decide whether a save touches the disk.
 */
#include "platform/services/SaveStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "platform/core/Log.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

// WriteFile names its temporary files with this prefix and RemoveStaleTemporaries finds them by
// it, so both have to go on using the same text.
constexpr const char* temporaryPrefix = "save.json.tmp";
constexpr int maxNesting = 32;  // a save is one flat object

// Null, lists and objects fail this test. Null also serves as the mark for a dropped value in Load
// and Checked, so it must not become a value that can be kept.
bool Keepable(const nlohmann::json& v) { return v.is_boolean() || v.is_number() || v.is_string(); }

std::string ErrorText(int error) { return std::strerror(error); }

// Load acts on these: Missing gives defaults, Odd moves the file aside, and Unreadable blocks
// writing for the session, because the contents may still be good.
enum class ReadOutcome { Missing, Read, Odd, Unreadable };

// Reads a regular file of at most `limit` bytes without blocking on a FIFO or a device.
ReadOutcome ReadSmallRegularFile(const fs::path& path, size_t limit, std::string& text, std::string& why) {
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. The type is tested afterwards on the open
    // descriptor, so the file that was checked is the file that is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        int e = errno;
        if (e == ENOENT) return ReadOutcome::Missing;
        why = ErrorText(e);
        // ELOOP means the path runs in a circle of links, so there is no content behind it to
        // protect and it may be moved aside like other odd files.
        return e == ELOOP ? ReadOutcome::Odd : ReadOutcome::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = ErrorText(errno);
        ::close(fd);
        return ReadOutcome::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ::close(fd);
        return ReadOutcome::Odd;
    }
    // A file of exactly `limit` bytes is still accepted; only more than that is odd.
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        why = "larger than " + std::to_string(limit) + " bytes";
        ::close(fd);
        return ReadOutcome::Odd;
    }
    text.clear();
    char buffer[8192];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal can interrupt the read before any byte arrives; that is no failure, so the read
        // is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = ErrorText(errno);
            ::close(fd);
            return ReadOutcome::Unreadable;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
        if (text.size() > limit) {  // it grew while we read
            why = "larger than " + std::to_string(limit) + " bytes";
            ::close(fd);
            return ReadOutcome::Odd;
        }
    }
    ::close(fd);
    return ReadOutcome::Read;
}

// The deepest nesting of lists and objects, outside strings; a parser given a megabyte of '['
// would build a tree of them.
int Nesting(const std::string& text) {
    // A single pass with a counter and no recursion, so hostile depth costs no stack here. For
    // {"a":[1]} the depth goes 1, 2, 1, 0 and the result is 2. Brackets need not match; the parser
    // rejects such text later.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code unit of a \uXXXX escape at text[i] (the backslash), or -1.
int EscapedUnit(const std::string& text, size_t i) {
    // The length test comes first, so an escape cut off by the end of the text gives -1 and
    // nothing is read past the end.
    if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u') return -1;
    int unit = 0;
    for (size_t k = i + 2; k < i + 6; ++k) {
        int h = HexValue(text[k]);
        if (h < 0) return -1;
        unit = unit * 16 + h;
    }
    return unit;
}

// Length of the valid UTF-8 sequence at text[i], or 0.
size_t Utf8Length(const std::string& text, size_t i) {
    // Past the end this yields 0, which is not a continuation byte, so a sequence cut off at the
    // end of the text fails the tail test instead of reading outside it.
    auto byte = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    unsigned b = byte(i);
    auto tail = [&](size_t k) { return (byte(k) & 0xC0u) == 0x80u; };
    if (b < 0x80) return 1;
    // C0 and C1 could only begin overlong forms, so they fall through to 0, as do stray
    // continuation bytes and leads above F4. C3 A9 passes: A9 & C0 is 80, and the length is 2.
    if (b >= 0xC2 && b <= 0xDF) return tail(i + 1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        unsigned b1 = byte(i + 1);
        if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 > 0x9F)) return 0;  // overlong, surrogate
        return tail(i + 1) && tail(i + 2) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        unsigned b1 = byte(i + 1);
        // F0 followed by less than 90 would be overlong, and F4 followed by more than 8F would lie
        // beyond U+10FFFF, the last code point.
        if ((b == 0xF0 && b1 < 0x90) || (b == 0xF4 && b1 > 0x8F)) return 0;
        return tail(i + 1) && tail(i + 2) && tail(i + 3) ? 4 : 0;
    }
    return 0;
}

// Replaces invalid UTF-8 and lone surrogate escapes with U+FFFD, so one odd character in the
// player's name does not cost the whole file. True when anything was replaced.
bool RepairText(std::string& text) {
    // The scan tracks whether it is inside a string, since escapes have a meaning only there. The
    // text is replaced only if something changed, so a clean file is parsed exactly as it was
    // read.
    std::string out;
    out.reserve(text.size());
    bool changed = false, inString = false;
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (inString && c == '\\' && i + 1 < text.size() && text[i + 1] == 'u') {
            int unit = EscapedUnit(text, i);
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                int low = EscapedUnit(text, i + 6);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    out.append(text, i, 12);
                    i += 12;
                    continue;
                }
            }
            if (unit >= 0xD800 && unit <= 0xDFFF) {
                out += "\\ufffd";
                i += 6;
                changed = true;
                continue;
            }
        }
        if (inString && c == '\\' && i + 1 < text.size()) {
            out.append(text, i, 2);
            i += 2;
            continue;
        }
        if (c == '"') inString = !inString;
        size_t n = Utf8Length(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so a valid character right after a broken sequence
            // survives: E2 82 followed by 'a' becomes two replacement characters and then 'a'.
            ++i;
            changed = true;
            continue;
        }
        out.append(text, i, n);
        i += n;
    }
    if (changed) text = std::move(out);
    return changed;
}

// Cuts a string to at most `limit` bytes without splitting a character.
std::string Truncated(std::string_view s, size_t limit) {
    if (s.size() <= limit) return std::string(s);
    // s[end] is the first byte to be cut. While it is a continuation byte the cut would fall
    // inside a character, so it moves back: 61 C3 A9 with limit 2 sees A9, steps to C3 and keeps
    // only 61.
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0u) == 0x80u) --end;
    return std::string(s.substr(0, end));
}

// The value a declared key keeps, or null when it has to go; `note` says what was changed.
nlohmann::json Checked(const SaveKeyRule& rule, const nlohmann::json& v, std::string& note) {
    // Load and Put both rely on this, so a declared key follows one set of rules whether its value
    // comes from the file or from the game. For number rules min must not exceed max, as
    // std::clamp requires.
    switch (rule.kind) {
    case SaveKeyRule::Kind::Bool:
        if (v.is_boolean()) return v;
        note = "is not true or false";
        return nullptr;
    case SaveKeyRule::Kind::String:
        if (v.is_string()) return v;
        note = "is not text";
        return nullptr;
    case SaveKeyRule::Kind::Int: {
        const auto lo = static_cast<int64_t>(rule.min), hi = static_cast<int64_t>(rule.max);
        int64_t kept = 0;
        bool clamped = false;
        // The unsigned case has to come first, because is_number_integer is also true for unsigned
        // values and reading a huge one as int64_t would turn it negative. The parser stores
        // non-negative integers as unsigned.
        if (v.is_number_unsigned()) {
            // Integers of any size clamp: a counter far past its top has simply saturated.
            uint64_t u = v.get<uint64_t>();
            kept = u > static_cast<uint64_t>(hi) ? hi : std::max(lo, static_cast<int64_t>(u));
            clamped = static_cast<uint64_t>(kept) != u;
        } else if (v.is_number_integer()) {
            int64_t i = v.get<int64_t>();
            kept = std::clamp(i, lo, hi);
            clamped = kept != i;
        } else if (v.is_number_float() && std::isfinite(v.get<double>()) &&
                   std::floor(v.get<double>()) == v.get<double>()) {
            double d = v.get<double>();
            // The clamp is done on the double, before the cast: 1e300 is far outside int64_t and
            // casting it directly would be undefined. With a range of 0 to 100 it becomes 100,
            // while 7.0 becomes 7 and 7.5 is refused below.
            kept = static_cast<int64_t>(std::clamp(d, rule.min, rule.max));
            clamped = static_cast<double>(kept) != d;
        } else {
            note = "is not a whole number";
            return nullptr;
        }
        if (clamped) note = "is out of its range, clamped to " + std::to_string(kept);
        return kept;
    }
    case SaveKeyRule::Kind::Float: {
        if (!v.is_number() || !std::isfinite(v.get<double>())) {
            note = "is not a number";
            return nullptr;
        }
        double d = v.get<double>();
        double clamped = std::clamp(d, rule.min, rule.max);
        if (clamped != d) note = "is out of its range, clamped to " + std::to_string(clamped);
        // The result is always stored as a double, so an integer 3 in the file becomes 3.0 under a
        // Float rule, without a note.
        return clamped;
    }
    }
    return nullptr;
}

}  // namespace

// path_ is built from the member directory_, not from the parameter, which has been moved from by
// then. This needs directory_ to stay declared before path_ in the class.
SaveStore::SaveStore(fs::path directory, SaveSchema schema)
    : directory_(std::move(directory)), path_(directory_ / fileName), schema_(std::move(schema)) {
    Load();
}

void SaveStore::RemoveStaleTemporaries() {
    std::error_code ec;
    // If the directory does not exist yet, ec is set and the loop does not run, so a first start
    // passes through quietly.
    fs::directory_iterator it(directory_, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(temporaryPrefix, 0) != 0) continue;
        // A separate error code, so that one file that cannot be removed does not end the loop,
        // whose condition watches ec.
        std::error_code removeError;
        fs::remove(it->path(), removeError);  // a link is removed, never what it points at
        if (removeError)
            Log::Warning("save: cannot remove the leftover " + it->path().string() + ": " + removeError.message());
    }
}

void SaveStore::Load() {
    values_ = nlohmann::json::object();
    dirty_ = false;
    RemoveStaleTemporaries();

    std::string text, why;
    switch (ReadSmallRegularFile(path_, maxFileBytes, text, why)) {
    case ReadOutcome::Missing:
        return;  // first start: defaults
    case ReadOutcome::Odd:
        MoveAside(why);
        return;
    case ReadOutcome::Unreadable:
        // Nothing resets this flag, so Save refuses to write for the life of the store, while
        // getters and setters go on working in memory.
        writeBlocked_ = true;
        Log::Error("save: cannot read " + path_.string() + " (" + why +
                   "); playing on defaults and leaving the file as it is");
        return;
    case ReadOutcome::Read:
        break;
    }
    // Checked on the raw text before parsing, so the parser never builds the deep tree.
    if (Nesting(text) > maxNesting) {
        MoveAside("nested deeper than a save ever is");
        return;
    }
    // Copied before RepairText edits the text in place; KeepCopyAside needs the bytes as they were
    // in the file.
    const std::string original = text;
    std::vector<std::string> notes;
    if (RepairText(text)) notes.push_back("invalid text replaced");
    // The last argument turns exceptions off: bad input comes back as a discarded value, tested
    // next.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        MoveAside(text.empty() ? "empty" : "not valid JSON");
        return;
    }
    if (!parsed.is_object()) {
        MoveAside("not a JSON object");
        return;
    }
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        const std::string& key = it.key();
        const SaveKeyRule* rule = Rule(key);
        std::string note;
        nlohmann::json kept;
        // A declared key is judged by its rule alone. The limits on name length and key count
        // apply to undeclared keys, so a file full of unknown keys cannot push out one the game
        // needs.
        if (rule) {
            kept = Checked(*rule, it.value(), note);
        } else if (!Keepable(it.value())) {
            note = std::string("is a ") + it.value().type_name();
        } else if (key.size() > maxKeyBytes) {
            note = "has a name longer than " + std::to_string(maxKeyBytes) + " bytes";
        } else if (values_.size() >= maxKeys) {
            note = "is past the first " + std::to_string(maxKeys) + " keys";
        } else {
            kept = it.value();
        }
        // Applies to declared and undeclared strings alike, since a String rule checks only the
        // kind.
        if (kept.is_string() && kept.get_ref<const std::string&>().size() > maxStringBytes) {
            kept = Truncated(kept.get_ref<const std::string&>(), maxStringBytes);
            note = "is longer than " + std::to_string(maxStringBytes) + " bytes, cut";
        }
        // A null here means dropped. A note with a value means changed, a note without one means
        // lost, and both are reported.
        if (!kept.is_null()) values_[key] = std::move(kept);
        if (!note.empty()) notes.push_back("\"" + Truncated(key, maxKeyBytes) + "\" " + note);
    }
    if (!notes.empty()) {
        std::string list;
        // At most eight notes are written out, so a badly damaged file still gives a readable log
        // line: 11 notes show 8 and "3 more".
        for (size_t i = 0; i < notes.size() && i < 8; ++i) list += (i ? "; " : "") + notes[i];
        if (notes.size() > 8) list += "; and " + std::to_string(notes.size() - 8) + " more";
        KeepCopyAside(original);
        Log::Warning("save: repaired " + path_.string() + " (" + list + "); the original is kept as " +
                     path_.string() + ".corrupt");
        dirty_ = true;  // the repaired values go out with the next save
    }
}

void SaveStore::MoveAside(const std::string& why) {
    fs::path aside = path_;
    aside += ".corrupt";
    std::error_code ec;
    // An earlier .corrupt file is replaced by this one. After the move the save path is free, and
    // the next save creates a fresh file there.
    fs::rename(path_, aside, ec);  // a link is moved itself, never followed
    if (ec)
        Log::Error("save: " + path_.string() + " is " + why + " and could not be moved aside (" + ec.message() +
                   "); starting from defaults");
    else
        Log::Warning("save: " + path_.string() + " is " + why + "; moved it to " + aside.string() +
                     " and starting from defaults");
    values_ = nlohmann::json::object();
}

void SaveStore::KeepCopyAside(const std::string& text) {
    fs::path aside = path_;
    aside += ".corrupt";
    std::string error;
    if (!WriteFile(aside, text, error)) Log::Warning("save: cannot keep a copy of the original: " + error);
}

// Writes `text` to a new temporary file beside `target`, makes it durable and renames it over
// `target`. The temporary file is created exclusively and never through a planted link.
bool SaveStore::WriteFile(const fs::path& target, const std::string& text, std::string& error) {
    std::error_code ec;
    fs::create_directories(directory_, ec);
    static std::minstd_rand names(static_cast<unsigned>(::getpid()));  // not the game's random source
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        // The process id, a counter that rises with each attempt and a random part make a clash
        // unlikely. The file has to be in the target's own directory, because rename works only
        // within one file system.
        temp = directory_ / (std::string(temporaryPrefix) + "." + std::to_string(::getpid()) + "." +
                             std::to_string(++temporaryCount_) + "." + std::to_string(names() % 1000000));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name already in use is worth another try; a missing permission or a full disk
        // would fail the same way each time.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = "cannot create " + temp.string() + ": " + ErrorText(errno);
        return false;
    }
    auto fail = [&](const char* what) {
        // The message is built first, because close and unlink may overwrite errno.
        error = std::string("cannot ") + what + " " + temp.string() + ": " + ErrorText(errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // write may take only part of the data, so the loop continues from `done`. Zero counts as
        // failure, since it would otherwise loop forever.
        if (n <= 0) return fail("write");
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename; in the other order a power cut could leave
    // the new name on an incomplete file.
    if (::fsync(fd) != 0) return fail("flush");
    if (::close(fd) != 0) {
        error = "cannot close " + temp.string() + ": " + ErrorText(errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = "cannot replace " + target.string() + ": " + ErrorText(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // So that the rename itself survives a power cut.
    int dirFd = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failure here is ignored: the new file is already in place, and only the durability of the
    // rename is less certain.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

const nlohmann::json* SaveStore::Find(std::string_view key) const {
    // Looked up by the view itself: a key longer than a short string would allocate a copy,
    // and the game reads some keys every frame.
    auto it = values_.find(key);
    // The pointer leads into values_, so use it before the next change to the store and do not
    // keep it.
    return it == values_.end() ? nullptr : &*it;
}

const SaveKeyRule* SaveStore::Rule(std::string_view key) const {
    auto it = schema_.find(key);
    return it == schema_.end() ? nullptr : &it->second;
}

int SaveStore::GetInt(std::string_view key, int defaultValue) const {
    const nlohmann::json* v = Find(key);
    if (!v || !v->is_number()) return defaultValue;
    if (v->is_number_unsigned()) {
        auto u = v->get<uint64_t>();
        // A number that does not fit gives the default instead of wrapping: 3000000000 is above
        // the int maximum of 2147483647.
        return u <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u) : defaultValue;
    }
    if (v->is_number_integer()) {
        auto i = v->get<int64_t>();
        return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max() ? static_cast<int>(i)
                                                                                             : defaultValue;
    }
    double d = v->get<double>();
    // The range is tested before the cast, which would be undefined outside it. 2.0 reads as 2,
    // 2.5 gives the default, and NaN fails the first comparison.
    if (std::floor(d) == d && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
        return static_cast<int>(d);
    return defaultValue;
}

float SaveStore::GetFloat(std::string_view key, float defaultValue) const {
    const nlohmann::json* v = Find(key);
    if (!v || !v->is_number()) return defaultValue;
    double d = v->get<double>();
    // Narrowing a double beyond the float range is undefined, so 1e39 gives the default.
    return std::isfinite(d) && std::abs(d) <= std::numeric_limits<float>::max() ? static_cast<float>(d) : defaultValue;
}

std::string SaveStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const nlohmann::json* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

bool SaveStore::GetBool(std::string_view key, bool defaultValue) const {
    const nlohmann::json* v = Find(key);
    return v && v->is_boolean() ? v->get<bool>() : defaultValue;
}

// Stores a value after the schema's check (a number is clamped into its range, a value of the
// wrong kind for a declared key is refused) and the store's bounds.
void SaveStore::Put(std::string_view key, nlohmann::json value) {
    if (const SaveKeyRule* rule = Rule(key)) {
        std::string note;
        // The checked value replaces the given one, so clamping happens before the comparison with
        // the old value: setting 150 on a key already at its top of 100 changes nothing and writes
        // nothing.
        value = Checked(*rule, value, note);
        if (value.is_null()) {
            Log::Error("save: refusing a value for \"" + std::string(key) + "\" that " + note);
            return;
        }
    } else if (!Find(key) && (values_.size() >= maxKeys || key.size() > maxKeyBytes)) {
        // Only new undeclared keys get here; a key that is already stored can be overwritten even
        // when the store is full.
        Log::Error("save: refusing the new key \"" + Truncated(key, maxKeyBytes) + "\": the store keeps at most " +
                   std::to_string(maxKeys) + " keys of up to " + std::to_string(maxKeyBytes) + " bytes");
        return;
    }
    if (value.is_string() && value.get_ref<const std::string&>().size() > maxStringBytes)
        value = Truncated(value.get_ref<const std::string&>(), maxStringBytes);
    const nlohmann::json* old = Find(key);
    // Setting the same value again costs no write. The types are compared too, because the library
    // treats 1 and 1.0 as equal and the change of kind would otherwise be lost.
    if (old && old->type() == value.type() && *old == value) return;
    values_[std::string(key)] = std::move(value);
    Changed();
}

void SaveStore::SetInt(std::string_view key, int value) { Put(key, value); }

void SaveStore::SetFloat(std::string_view key, float value) {
    // JSON has no form for infinity or NaN; the library would write null, which Load drops.
    if (!std::isfinite(value)) {
        Log::Error("save: refusing to store a non-finite value under \"" + std::string(key) + "\"");
        return;
    }
    Put(key, static_cast<double>(value));
}

void SaveStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

void SaveStore::SetBool(std::string_view key, bool value) { Put(key, value); }

bool SaveStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void SaveStore::DeleteKey(std::string_view key) {
    // Deleting an absent key erases nothing and so triggers no write.
    if (values_.erase(std::string(key)) > 0) Changed();
}

void SaveStore::DeleteAll() {
    if (values_.empty()) return;
    values_ = nlohmann::json::object();
    Changed();
}

void SaveStore::Changed() {
    dirty_ = true;
    // The result is not needed here: after a failed save dirty_ stays set, and the next change or
    // Save tries again.
    if (autoSave && transactions_ == 0) Save();
}

bool SaveStore::Save() {
    // True inside a transaction means only that the write is postponed, not that the data is on
    // disk.
    if (!dirty_ || transactions_ > 0) return true;
    if (writeBlocked_) {
        if (!blockedSaid_)
            Log::Warning("save: progress of this session is not saved: " + path_.string() +
                         " could not be read at start and is not written over");
        blockedSaid_ = true;
        return false;
    }
    // Strings typed by the player may hold invalid UTF-8; replace it rather than fail the save.
    std::string text = values_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string error;
    if (!WriteFile(path_, text, error)) {
        Log::Error("save: " + error + "; the previous save is kept");
        return false;
    }
    // Cleared before the callback runs, so a change made inside afterWrite marks the store dirty
    // again instead of being forgotten.
    dirty_ = false;
    if (afterWrite) afterWrite();
    return true;
}

// Only a pointer is kept, so the store has to outlive the transaction.
SaveStore::Transaction::Transaction(SaveStore& store) : store_(&store) { ++store_->transactions_; }

SaveStore::Transaction::~Transaction() { Commit(); }

bool SaveStore::Transaction::Commit() {
    if (!store_) return true;
    SaveStore& store = *store_;
    // Clearing the pointer makes a second Commit, or the destructor after an explicit one, do
    // nothing, so the count drops once per transaction.
    store_ = nullptr;
    --store.transactions_;
    // With two open, the inner commit lowers the count from 2 to 1 and Save postpones; the outer
    // one reaches 0 and writes. With autoSave off the outermost commit writes nothing and leaves
    // the changes dirty.
    return store.autoSave || store.transactions_ > 0 ? store.Save() : true;
}

}  // namespace platform
