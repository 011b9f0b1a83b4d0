/*
 * Holds the save as one JSON object in memory and mirrors it to a file. The constructor calls
 * Load, which filters the file's members through the schema and the size bounds; from then on
 * getters read only the object in memory. Setters go through Put, which applies the same schema,
 * and then Changed, which marks the store dirty and may call Save. Save writes the whole object,
 * unless nothing changed, a transaction is open or writing is blocked. Backups are made only
 * during Load, when the file is unusable or needed repair.
 */
#include "platform/services/SaveStore.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/SaveFileText.h"
#include "platform/services/SafeFile.h"
#include "platform/services/SaveLock.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

constexpr const char* backupSuffix = ".corrupt";

// True when `pid` names a running process other than this one: its temporary file may be a
// save being written right now.
bool AnotherLiveProcess(long pid) {
    // Zero and negative numbers address process groups in kill, so they are turned away first. A
    // file bearing our own pid counts as stale.
    if (pid <= 0 || pid == static_cast<long>(::getpid())) return false;
    // Signal 0 delivers nothing and only tests whether the process exists. EPERM means it does
    // exist but belongs to another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Cuts a string to at most `limit` bytes without splitting a character.
std::string Truncated(std::string_view s, size_t limit) {
    if (s.size() <= limit) return std::string(s);
    // s[end] is the first byte to be dropped. If it is a UTF-8 continuation byte, the cut falls
    // inside a character and backs up to its lead byte: "abcé" is 5 bytes, so a limit of 4 lands
    // on the second byte of é and gives "abc".
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0u) == 0x80u) --end;
    return std::string(s.substr(0, end));
}

// The value a declared key keeps, or null when it has to go; `note` says what was changed.
nlohmann::json Checked(const SaveKeyRule& rule, const nlohmann::json& v, std::string& note) {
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
        // The unsigned test has to come first: is_number_integer is true for unsigned values too,
        // and reading a huge one as int64_t would turn it negative. With a range of 0 to 100,
        // 18446744073709551615 becomes 100.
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
            // A whole float such as 3.0 is accepted as an integer. The clamp is done on the
            // double, before the cast, since casting something like 1e300 to int64_t is undefined.
            double d = v.get<double>();
            kept = static_cast<int64_t>(std::clamp(d, rule.min, rule.max));
            clamped = static_cast<double>(kept) != d;
        } else {
            note = "is not a whole number";
            return nullptr;
        }
        // A note with a value means "kept but changed"; a note with null means "dropped". Load
        // reports both, Put logs only the second.
        if (clamped) note = "is out of its range, clamped to " + std::to_string(kept);
        return kept;
    }
    case SaveKeyRule::Kind::Float: {
        if (!v.is_number() || !std::isfinite(v.get<double>())) {
            note = "is not a number";
            return nullptr;
        }
        // Integers get here too and come back as doubles, so a declared Float key has one JSON
        // type in memory.
        double d = v.get<double>();
        double clamped = std::clamp(d, rule.min, rule.max);
        if (clamped != d) note = "is out of its range, clamped to " + std::to_string(clamped);
        return clamped;
    }
    }
    return nullptr;
}

}  // namespace

// path_ is built from directory_, which is declared before it and so is already set. Load needs
// schema_ and runs last, in the body.
SaveStore::SaveStore(fs::path directory, SaveSchema schema, std::unique_ptr<SaveLock> lock)
    : directory_(std::move(directory)), path_(directory_ / fileName), schema_(std::move(schema)), lock_(std::move(lock)) {
    Load();
}

// Writes nothing: with autoSave off, changes made since the last Save are gone unless the caller
// saves first.
SaveStore::~SaveStore() = default;

// Errors while listing, such as a folder that does not exist yet, just end the loop; a failed
// cleanup must not stop the load.
void SaveStore::RemoveStaleTemporaries() {
    const std::string prefix = TemporaryPrefix(path_);
    std::error_code ec;
    fs::directory_iterator it(directory_, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        // Another copy's write in progress is left alone (a name without a process id is an
        // older version's leftover).
        if (AnotherLiveProcess(TemporaryOwner(name, prefix))) continue;
        // Kept apart from ec, which is the loop's condition: one file that cannot be removed does
        // not stop the rest from being cleaned up.
        std::error_code removeError;
        fs::remove(it->path(), removeError);  // a link is removed, never what it points at
        if (removeError)
            Log::Warning("save: cannot remove the leftover " + it->path().string() + ": " + removeError.message());
    }
}

// An early return leaves values_ empty, and that is what "defaults" means here: each getter then
// answers with its caller's default.
void SaveStore::Load() {
    values_ = nlohmann::json::object();
    dirty_ = false;
    RemoveStaleTemporaries();

    std::string text, why;
    switch (ReadRegularFile(path_, maxFileBytes, text, why)) {
    case FileRead::Missing:
        return;  // first start: defaults
    case FileRead::Odd:
        MoveAside(why);
        return;
    case FileRead::Unreadable:
        // The file may still hold good progress, so Save is blocked for the life of this store.
        writeBlocked_ = true;
        Log::Error("save: cannot read " + path_.string() + " (" + why +
                   "); playing on defaults and leaving the file as it is");
        return;
    case FileRead::Read:
        break;
    }
    SaveFileText file = SaveFileText::Parse(text, maxNesting);
    if (!file.problem.empty()) {
        MoveAside(file.problem);
        return;
    }
    std::vector<std::string> notes;
    if (file.textRepaired) notes.push_back("invalid text replaced");
    size_t keptBytes = 0;  // of the values the schema does not declare
    for (SaveFileText::Member& member : file.members) {
        const std::string& key = member.key;
        // Erased before the new value is checked, so a bad second copy of a key also removes the
        // good first one.
        values_.erase(key);  // of a key written twice, the last one counts
        const SaveKeyRule* rule = Rule(key);
        std::string note = member.problem;
        nlohmann::json kept;
        if (!note.empty()) {
            // the value could not be read: it goes
        } else if (member.value.is_string() && member.value.get_ref<const std::string&>().size() > maxStringBytes) {
            note = "is longer than " + std::to_string(maxStringBytes) + " bytes";
        } else if (rule) {
            // Declared keys are not held to the name length and key count below; those bounds
            // limit undeclared keys.
            kept = Checked(*rule, member.value, note);
        } else if (key.size() > maxKeyBytes) {
            note = "has a name longer than " + std::to_string(maxKeyBytes) + " bytes";
        } else if (values_.size() >= maxKeys && !values_.contains(key)) {
            note = "is past the first " + std::to_string(maxKeys) + " keys";
        } else {
            // Another version's key, kept as it was whatever it holds, within the bounds.
            // Measured as Save writes it, one level in, so what is kept always reads back.
            const std::string written = member.value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
            // Inside the file the value sits one level deeper, which adds two spaces after each
            // newline. {"a":1} dumps as 12 bytes with 2 newlines, so it counts as 16.
            const size_t bytes = written.size() + 2 * static_cast<size_t>(std::count(written.begin(), written.end(), '\n'));
            if (bytes > maxValueBytes) {
                note = "is larger than " + std::to_string(maxValueBytes) + " bytes";
            } else if (keptBytes + bytes > maxKeptBytes) {
                note = "is past the first " + std::to_string(maxKeptBytes) + " bytes of unknown keys";
            } else {
                keptBytes += bytes;
                // Stored directly rather than through kept, because an unknown key may hold a real
                // null, which the test below would take for "dropped".
                values_[key] = std::move(member.value);
            }
        }
        if (!kept.is_null()) values_[key] = std::move(kept);
        if (!note.empty()) notes.push_back("\"" + Truncated(key, maxKeyBytes) + "\" " + note);
    }
    if (!notes.empty()) {
        std::string list;
        // Keeps the log line short: of ten notes, eight are listed, followed by "and 2 more".
        for (size_t i = 0; i < notes.size() && i < 8; ++i) list += (i ? "; " : "") + notes[i];
        if (notes.size() > 8) list += "; and " + std::to_string(notes.size() - 8) + " more";
        // Saves the text exactly as it was read, before a later Save can replace save.json with
        // the repaired values.
        KeepCopyAside(text);
        Log::Warning("save: repaired " + path_.string() + " (" + list + ")");
        // Set directly instead of through Changed, so that loading does not itself write
        // save.json.
        dirty_ = true;  // the repaired values go out with the next save
    }
}

// save.json.20270104-134500-000.corrupt: the time sorts the backups, the count after it those
// made within one second (always past the highest there, so a new one never sorts older).
fs::path SaveStore::NewBackupPath() const {
    std::time_t now = std::time(nullptr);
    std::tm utc {};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string prefix = std::string(fileName) + "." + stamp + "-";
    // One past the highest count found, not the first free one: with -000 and -002 present the
    // next is -003. atoi stops at the dot of the suffix.
    int next = 0;
    std::error_code ec;
    for (fs::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) == 0) next = std::max(next, std::atoi(name.c_str() + prefix.size()) + 1);
    }
    char count[16];
    // Padding to three digits makes text order match number order, which PruneBackups relies on
    // when it sorts.
    std::snprintf(count, sizeof count, "%03d", next);
    return directory_ / (prefix + count + backupSuffix);
}

// Keeps the newest keptBackups backups. An older version's single save.json.corrupt counts as
// the oldest.
void SaveStore::PruneBackups() {
    const std::string legacy = std::string(fileName) + backupSuffix;
    const std::string prefix = std::string(fileName) + ".";
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(directory_, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // The length test asks for at least one character between prefix and suffix. A temporary
        // file is left out even if its name ends like a backup.
        bool backup = name == legacy || (name.size() > prefix.size() + std::char_traits<char>::length(backupSuffix) &&
                                         name.rfind(prefix, 0) == 0 && name.ends_with(backupSuffix) &&
                                         name.rfind(TemporaryPrefix(path_), 0) != 0);
        if (backup) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        // The legacy name needs its own rule: by plain text order "save.json.corrupt" would come
        // after "save.json.2027...", as letters sort after digits, and would pass for the newest.
        if ((a == legacy) != (b == legacy)) return a == legacy;
        return a < b;
    });
    // Adding on the left avoids an unsigned size() - keptBackups, which would wrap with fewer than
    // three names. With five names, the first two go.
    for (size_t i = 0; i + keptBackups < names.size(); ++i) {
        std::error_code removeError;
        fs::remove(directory_ / names[i], removeError);  // a link goes, never what it points at
    }
}

// Called from Load with dirty_ false, so no new save.json appears until something changes. Old
// backups are pruned only once the rename has worked.
void SaveStore::MoveAside(const std::string& why) {
    const fs::path aside = NewBackupPath();
    std::error_code ec;
    fs::rename(path_, aside, ec);  // a link is moved itself, never followed
    if (ec) {
        Log::Error("save: " + path_.string() + " is " + why + " and could not be moved aside (" + ec.message() +
                   "); starting from defaults");
    } else {
        Log::Warning("save: " + path_.string() + " is " + why + "; moved it to " + aside.string() +
                     " and starting from defaults");
        PruneBackups();
    }
    values_ = nlohmann::json::object();
}

// Writes a copy instead of renaming, so save.json stays in place until the next Save replaces it.
void SaveStore::KeepCopyAside(const std::string& text) {
    const fs::path aside = NewBackupPath();
    std::string error;
    if (!WriteFileAtomically(aside, text, error)) {
        Log::Warning("save: cannot keep a copy of the original: " + error);
        return;
    }
    Log::Info("save: the original is kept as " + aside.string());
    PruneBackups();
}

bool SaveStore::HandOverIfAsked() {
    if (handedOver_) return true;
    // The countdown starts at 0, so the first call looks for a request at once; the next 29 return
    // here and the 30th looks again. Without a lock the count is not touched.
    if (!lock_ || --handOverCountdown_ > 0) return false;
    handOverCountdown_ = handOverCheckCalls;
    if (!lock_->HandOverAsked()) return false;
    HandOver();
    return true;
}

// The order matters. Save refuses once writeBlocked_ is set, so it runs first; the lock goes after
// it, so that the next owner does not read the folder while this copy is still writing.
void SaveStore::HandOver() {
    if (handedOver_) return;
    Save();
    writeBlocked_ = true;
    blockedSaid_ = true;
    handedOver_ = true;
    lock_.reset();
    Log::Warning("save: another copy of the game asked for " + path_.string() + "; handed it over, and this copy writes it no more");
}

// The pointer leads into values_: use it before the next change to the store.
const nlohmann::json* SaveStore::Find(std::string_view key) const {
    // Looked up by the view itself: a key longer than a short string would allocate a copy,
    // and the game reads some keys every frame.
    auto it = values_.find(key);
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
        return u <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u) : defaultValue;
    }
    if (v->is_number_integer()) {
        auto i = v->get<int64_t>();
        return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max() ? static_cast<int>(i)
                                                                                             : defaultValue;
    }
    double d = v->get<double>();
    if (std::floor(d) == d && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
        return static_cast<int>(d);
    return defaultValue;
}

float SaveStore::GetFloat(std::string_view key, float defaultValue) const {
    const nlohmann::json* v = Find(key);
    if (!v || !v->is_number()) return defaultValue;
    double d = v->get<double>();
    // The range is checked while still a double, since converting one beyond float's range is
    // undefined.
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
        value = Checked(*rule, value, note);
        if (value.is_null()) {
            Log::Error("save: refusing a value for \"" + std::string(key) + "\" that " + note);
            return;
        }
    } else if (!Find(key) && (values_.size() >= maxKeys || key.size() > maxKeyBytes)) {
        // Only a new key is refused here; one already stored can still be changed when the store
        // is full.
        Log::Error("save: refusing the new key \"" + Truncated(key, maxKeyBytes) + "\": the store keeps at most " +
                   std::to_string(maxKeys) + " keys of up to " + std::to_string(maxKeyBytes) + " bytes");
        return;
    }
    // A string that is too long is cut on Set, whereas Load drops it whole.
    if (value.is_string() && value.get_ref<const std::string&>().size() > maxStringBytes)
        value = Truncated(value.get_ref<const std::string&>(), maxStringBytes);
    const nlohmann::json* old = Find(key);
    // Setting the same value again causes no write. The types are compared as well because the
    // JSON library finds 1 and 1.0 equal.
    if (old && old->type() == value.type() && *old == value) return;
    values_[std::string(key)] = std::move(value);
    Changed();
}

void SaveStore::SetInt(std::string_view key, int value) { Put(key, value); }

void SaveStore::SetFloat(std::string_view key, float value) {
    // JSON has no form for NaN or infinity, and Put would not stop them for an undeclared key,
    // which skips Checked.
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
    // Deleting a key that is not there leaves the store clean and writes nothing.
    if (values_.erase(std::string(key)) > 0) Changed();
}

void SaveStore::DeleteAll() {
    if (values_.empty()) return;
    values_ = nlohmann::json::object();
    Changed();
}

void SaveStore::Changed() {
    dirty_ = true;
    if (autoSave && transactions_ == 0) Save();
}

bool SaveStore::Save() {
    // Inside a transaction true means "nothing failed", not "written"; dirty_ stays set for the
    // outermost Commit.
    if (!dirty_ || transactions_ > 0) return true;
    if (writeBlocked_) {
        if (handedOver_) return false;
        if (!blockedSaid_)
            Log::Warning("save: progress of this session is not saved: " + path_.string() +
                         " could not be read at start and is not written over");
        blockedSaid_ = true;
        return false;
    }
    // Strings typed by the player may hold invalid UTF-8; replace it rather than fail the save.
    std::string text = values_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string error;
    std::error_code ec;
    // The error is not looked at: if the folder is missing, the write below fails and reports it.
    fs::create_directories(directory_, ec);
    if (!WriteFileAtomically(path_, text, error)) {
        Log::Error("save: " + error + "; the previous save is kept");
        return false;
    }
    // Cleared only after a successful write, so a failed one is tried again by the next Save, and
    // before the callback, so a Save called from there does not write twice.
    dirty_ = false;
    if (afterWrite) afterWrite();
    return true;
}

// Keeps a plain pointer, so the store has to outlive the transaction.
SaveStore::Transaction::Transaction(SaveStore& store) : store_(&store) { ++store_->transactions_; }

// Drops the result; call Commit directly to learn whether the write worked.
SaveStore::Transaction::~Transaction() { Commit(); }

bool SaveStore::Transaction::Commit() {
    if (!store_) return true;
    SaveStore& store = *store_;
    // Makes a second Commit, such as the destructor's, do nothing, so the count drops once per
    // transaction.
    store_ = nullptr;
    --store.transactions_;
    // Of two nested transactions the inner one takes the count from 2 to 1 and its Save returns
    // early; the outer one reaches 0 and writes. With autoSave off the outermost leaves writing to
    // the caller.
    return store.autoSave || store.transactions_ > 0 ? store.Save() : true;
}

}  // namespace platform
