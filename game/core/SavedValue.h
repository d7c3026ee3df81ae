#pragma once
// Saved values checked where they are read. The store may hold any 32-bit integer under any key
// (an old build, a hand edit, a damaged byte), and a value that indexes, sizes or counts
// something must not crash or wedge the game. Out of range, a value is read as the nearest
// sound one and the log says so once per key and value; the store keeps what it holds, so
// nothing saved is lost to the check.
#include <climits>

namespace Sylvark::saved {

// VALUE of KEY clamped to LO..HI.
int checked(const char* key, int value, int lo, int hi);

// The checked reads of the keys that index, size or count something.
constexpr int kLastStage = 8;    // keep upgraded once: the last build stage
constexpr int kLastLevel = 31;   // one past the thirtieth level: every level won
constexpr int kLastKeep = 2;     // two keep upgrades
constexpr int kModels = 5;       // weapon and shield models shown, 1 to 5
constexpr int kTowerKinds = 2;   // slot types 0 (none), 1, 2

int BuildStage();
int Level();  // a missing level reads 1
int MainBasel();
int LoggingField();
int MinLoggingField();
int Arms();
int Shield();
int ArmsLoop();   // 0 (nothing chosen yet) or a model 1..5
int ShieldLoop(); // 0 (nothing chosen yet) or a model 1..5
int DefenseTowerAttack();
int DefenseTowerHP();
int BartizanBase(const char* slot);
int LoggingYardData();  // a flag: 0 or 1
int Tree();
int DropTree();
int CopyTree();
int Gold();

// A new launch: the values read from now on are reported again.
void forgetReports();

} // namespace Sylvark::saved
