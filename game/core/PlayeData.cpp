/*
 * Maps each piece of saved progress to one key of GameDataManager and passes the value straight
 * through. Three groups need more than that: the watchtower slots, where slotKey first turns a
 * slot name into a key; the time text, which has a default; and the construction sites, which are
 * packed together in one string. For the sites, forEachSite is the one parser: GetSiteProgress
 * searches with it and writeSite rebuilds the whole string with it, so a change of the text format
 * has to be made in both forEachSite and writeSite.
 */
#include "game/core/PlayeData.h"

#include "game/core/DateTimeText.h"
#include "game/core/GameDataManager.h"

#include <array>
#include <charconv>

namespace Sylvark {

int PlayeData::GetFirstLanding() { return GameDataManager::GetInt(FirstLandingData); }
void PlayeData::SetFirstLanding(int value) { GameDataManager::SetInt(FirstLandingData, value); }
int PlayeData::GetTree() { return GameDataManager::GetInt(TreeData); }
void PlayeData::SetTree(int value) { GameDataManager::SetInt(TreeData, value); }
int PlayeData::GetDropTree() { return GameDataManager::GetInt(DropTreeData); }
void PlayeData::SetDropTree(int value) { GameDataManager::SetInt(DropTreeData, value); }
int PlayeData::GetCopyTree() { return GameDataManager::GetInt(CopyTreeData); }
void PlayeData::SetCopyTree(int value) { GameDataManager::SetInt(CopyTreeData, value); }
int PlayeData::GetGold() { return GameDataManager::GetInt(GoldData); }
// Writes the saved value only; the GoldNumChange message is sent by assigning UserData::GoldNum,
// which this call does not do.
void PlayeData::SetGold(int value) { GameDataManager::SetInt(GoldData, value); }
// The key's text differs from its constant's name ("Sylvark_MainBaseLeve"). Saved values are found
// by that text, so respelling it would cut them off.
int PlayeData::GetMainBasel() { return GameDataManager::GetInt(MainBaselData); }
void PlayeData::SetMainBasel(int value) { GameDataManager::SetInt(MainBaselData, value); }
int PlayeData::GetLoggingField() { return GameDataManager::GetInt(LoggingFieldData); }
void PlayeData::SetLoggingField(int value) { GameDataManager::SetInt(LoggingFieldData, value); }
int PlayeData::GetMinLoggingField() { return GameDataManager::GetInt(MinLoggingFieldData); }
void PlayeData::SetMinLoggingField(int value) { GameDataManager::SetInt(MinLoggingFieldData, value); }
int PlayeData::GetBuildStage() { return GameDataManager::GetInt(BuildStage); }
void PlayeData::SetBuildStage(int value) { GameDataManager::SetInt(BuildStage, value); }
int PlayeData::GetLevel() { return GameDataManager::GetInt(Level); }
void PlayeData::SetLevel(int value) { GameDataManager::SetInt(Level, value); }
int PlayeData::GetLevelFail() { return GameDataManager::GetInt(LevelFail); }
void PlayeData::SetLevelFail(int value) { GameDataManager::SetInt(LevelFail, value); }
int PlayeData::GetCopy() { return GameDataManager::GetInt(OpenCopy); }
void PlayeData::SetCopy(int value) { GameDataManager::SetInt(OpenCopy, value); }
int PlayeData::GetHospitalData() { return GameDataManager::GetInt(HospitalData); }
void PlayeData::SetHospitalData(int value) { GameDataManager::SetInt(HospitalData, value); }
int PlayeData::GetLoggingYardData() { return GameDataManager::GetInt(LoggingYardData); }
void PlayeData::SetLoggingYardData(int value) { GameDataManager::SetInt(LoggingYardData, value); }
int PlayeData::GetTowerCollegeData() { return GameDataManager::GetInt(TowerCollegeData); }
void PlayeData::SetTowerCollegeData(int value) { GameDataManager::SetInt(TowerCollegeData, value); }
int PlayeData::GetEnclosingWallData() { return GameDataManager::GetInt(EnclosingWallData); }
void PlayeData::SetEnclosingWallData(int value) { GameDataManager::SetInt(EnclosingWallData, value); }
int PlayeData::GetArms() { return GameDataManager::GetInt(ArmsData); }
void PlayeData::SetArms(int value) { GameDataManager::SetInt(ArmsData, value); }
int PlayeData::GetArmsLoop() { return GameDataManager::GetInt(ArmsLoopData); }
void PlayeData::SetArmsLoop(int value) { GameDataManager::SetInt(ArmsLoopData, value); }
int PlayeData::GetShield() { return GameDataManager::GetInt(ShieldData); }
void PlayeData::SetShield(int value) { GameDataManager::SetInt(ShieldData, value); }
int PlayeData::GetShieldLoop() { return GameDataManager::GetInt(ShieldLoopData); }
void PlayeData::SetShieldLoop(int value) { GameDataManager::SetInt(ShieldLoopData, value); }
int PlayeData::GetDefenseTowerAttack() { return GameDataManager::GetInt(DefenseTowerAttackData); }
void PlayeData::SetDefenseTowerAttack(int value) { GameDataManager::SetInt(DefenseTowerAttackData, value); }
int PlayeData::GetDefenseTowerHP() { return GameDataManager::GetInt(DefenseTowerHPData); }
void PlayeData::SetDefenseTowerHP(int value) { GameDataManager::SetInt(DefenseTowerHPData, value); }

namespace {

// Slot name -> its storage key.
const char* slotKey(std::string_view dir) {
    // Names are held as string_view so that == compares the characters, not the pointers;
    // "Sylvark_TopLeft" gives "Sylvark_TopLeftType".
    static constexpr std::array<std::pair<std::string_view, const char*>, 6> kSlots{{
        {PlayeData::TopLeft, PlayeData::TopLeftType},
        {PlayeData::LowerLeft, PlayeData::LowerLeftType},
        {PlayeData::TopRight, PlayeData::TopRightType},
        {PlayeData::lowerRight, PlayeData::lowerRightType},
        {PlayeData::MiddleLeft, PlayeData::MiddleLeftType},
        {PlayeData::MiddleRight, PlayeData::MiddleRightType},
    }};
    for (const auto& [name, key] : kSlots)
        if (name == dir) return key;
    return nullptr;
}

} // namespace

void PlayeData::SetBartizanBase(int Type, std::string_view Dir) {
    if (const char* key = slotKey(Dir)) GameDataManager::SetInt(key, Type);
}

int PlayeData::GetBartizanBase(std::string_view Dir) {
    const char* key = slotKey(Dir);
    return key ? GameDataManager::GetInt(key) : 0;
}

std::string PlayeData::GetTimeNowData() { return GameDataManager::GetString(TimeNowData, DateTimeText::MinValue); }

void PlayeData::SetTimeNowData(std::string_view index) { GameDataManager::SetString(TimeNowData, index); }

namespace {

// The name is written unescaped, so a separator inside it would split the entry wrongly: site
// "a:b" with 5 and 7 would be saved as "a:b:5:7" and read back as site "a" with the paid text "b".
bool validSiteName(std::string_view site) {
    return !site.empty() && site.find_first_of(":;") == std::string_view::npos;
}

// Accepts the text only when the whole of it is a number in int range: "12x" stops before the x
// and fails, and so does an empty text. OUT may already hold the parsed part on failure, so
// callers go by the result.
bool readInt(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Calls FN(entryText, site, progress, readable) for each entry of the saved text.
template <class Fn> void forEachSite(std::string_view all, Fn&& fn) {
    // Each pass cuts one entry off the front. For "2:30:70;3:0:50" the first entry is "2:30:70"
    // with a = 1 and b = 4, which gives paid 30 and remaining 70. The views handed to fn point
    // into the saved text and must not outlive it.
    while (!all.empty()) {
        size_t end = all.find(';');
        std::string_view entry = all.substr(0, end);
        all = end == std::string_view::npos ? std::string_view() : all.substr(end + 1);
        if (entry.empty()) continue;
        size_t a = entry.find(':');
        size_t b = a == std::string_view::npos ? a : entry.find(':', a + 1);
        PlayeData::SiteProgress p;
        bool readable = b != std::string_view::npos && readInt(entry.substr(a + 1, b - a - 1), p.paid) &&
                        readInt(entry.substr(b + 1), p.remaining);
        // Unreadable entries are reported too, so that writeSite can carry them over. Without a
        // colon the whole entry serves as the name.
        fn(entry, entry.substr(0, a), p, readable);
    }
}

// The saved text without SITE's entry, and with NEXT for it when given.
void writeSite(std::string_view site, const PlayeData::SiteProgress* next) {
    if (!validSiteName(site)) return;
    const std::string all = GameDataManager::GetString(PlayeData::SiteProgressData, "");
    std::string out;
    forEachSite(all, [&](std::string_view entry, std::string_view name, const PlayeData::SiteProgress&, bool) {
        // Skipping each entry of that name also removes duplicates; the others are copied as text,
        // readable or not.
        if (name == site) return;
        if (!out.empty()) out += ';';
        out += entry;
    });
    // The new entry goes to the end: setting site "2" to 40 and 60 in "2:30:70;3:0:50" gives
    // "3:0:50;2:40:60".
    if (next) {
        if (!out.empty()) out += ';';
        out.append(site).append(":").append(std::to_string(next->paid)).append(":").append(std::to_string(next->remaining));
    }
    // Skips the store when the text came out the same, as when a site is set again to the values
    // of the last entry.
    if (out != all) GameDataManager::SetString(PlayeData::SiteProgressData, out);
}

} // namespace

bool PlayeData::GetSiteProgress(std::string_view site, SiteProgress& out) {
    if (!validSiteName(site)) return false;
    bool found = false;
    forEachSite(GameDataManager::GetString(SiteProgressData, ""),
                [&](std::string_view, std::string_view name, const SiteProgress& p, bool readable) {
                    // The search does not stop early: of several readable entries for one site the
                    // last one wins, and OUT keeps the caller's values when none is found.
                    if (name != site || !readable) return;
                    out = p;
                    found = true;
                });
    return found;
}

void PlayeData::SetSiteProgress(std::string_view site, const SiteProgress& progress) { writeSite(site, &progress); }

void PlayeData::ClearSiteProgress(std::string_view site) { writeSite(site, nullptr); }

} // namespace Sylvark
