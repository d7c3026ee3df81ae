/*
 * Keeps the campaign's saved figures and turns frame time into whole saved seconds. Each change
 * goes through add(), which reads the stored figure, raises it and writes it back; only the
 * unsaved fraction of a second lives in the component.
 */
#include "game/flow/CampaignRecord.h"

#include "game/core/GameDataManager.h"

#include "engine/core/Time.h"

#include <climits>

namespace Sylvark {

namespace {
// A figure only grows, and stops at the top of its range rather than wrapping negative.
void add(const char* key, long long n) {
    if (n <= 0) return;
    // Summed in long long, so the total cannot overflow before it is capped.
    const long long sum = static_cast<long long>(GameDataManager::GetInt(key)) + n;
    GameDataManager::SetInt(key, static_cast<int>(sum > INT_MAX ? INT_MAX : sum));
}
} // namespace

int CampaignRecord::PlayTime() { return GameDataManager::GetInt(kPlayTimeKey); }
int CampaignRecord::Tries() { return GameDataManager::GetInt(kTriesKey); }
int CampaignRecord::Felled() { return GameDataManager::GetInt(kFelledKey); }
int CampaignRecord::GoldEarned() { return GameDataManager::GetInt(kGoldEarnedKey); }

void CampaignRecord::AddTry() { add(kTriesKey, 1); }
void CampaignRecord::AddFelled() { add(kFelledKey, 1); }
void CampaignRecord::AddGoldEarned(int gold) { add(kGoldEarnedKey, gold); }

void CampaignRecord::update() {
    unsaved_ += eng::Time::deltaTime();
    if (unsaved_ < 1.0f) return;
    const int whole = static_cast<int>(unsaved_);
    // The fraction carries over: 1.25 s saves 1 and leaves 0.25.
    unsaved_ -= static_cast<float>(whole);
    add(kPlayTimeKey, whole);
}

} // namespace Sylvark
