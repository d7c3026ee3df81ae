#pragma once
// Typed access to every saved-progress key. No state of its own: each call reads or writes the
// store directly. Values are stored as given; nothing is validated or clamped.
#include <string>
#include <string_view>

namespace Sylvark {

class PlayeData {
public:
    PlayeData() = delete;

    // Keys.
    static constexpr const char* FirstLandingData = "Sylvark_FirstLanding";
    static constexpr const char* TreeData = "Sylvark_Tree";
    static constexpr const char* DropTreeData = "Sylvark_DropTree";
    static constexpr const char* CopyTreeData = "Sylvark_CopyTree";
    static constexpr const char* GoldData = "Sylvark_Gold";
    static constexpr const char* MainBaselData = "Sylvark_MainBaseLeve";
    static constexpr const char* LoggingFieldData = "Sylvark_LoggingFieldLeve";
    static constexpr const char* MinLoggingFieldData = "Sylvark_MinLoggingFieldLeve";
    static constexpr const char* BuildStage = "Sylvark_BuildStage";
    static constexpr const char* Level = "Sylvark_Level";
    static constexpr const char* LevelFail = "Sylvark_LevelFail";
    static constexpr const char* OpenCopy = "Sylvark_OpenCopy";
    static constexpr const char* HospitalData = "Sylvark_HospitalData";
    static constexpr const char* LoggingYardData = "Sylvark_LoggingYardData";
    static constexpr const char* TowerCollegeData = "Sylvark_TowerCollegeData";
    static constexpr const char* EnclosingWallData = "Sylvark_EnclosingWall";
    static constexpr const char* ArmsData = "Sylvark_ArmsData";
    static constexpr const char* ArmsLoopData = "Sylvark_ArmsLoopData";
    static constexpr const char* ShieldData = "Sylvark_ShieldData";
    static constexpr const char* ShieldLoopData = "Sylvark_ShieldLoopData";
    static constexpr const char* DefenseTowerAttackData = "Sylvark_DefenseTowerAttack";
    static constexpr const char* DefenseTowerHPData = "Sylvark_DefenseTowerHP";
    static constexpr const char* TopLeftType = "Sylvark_TopLeftType";
    static constexpr const char* LowerLeftType = "Sylvark_LowerLeftType";
    static constexpr const char* TopRightType = "Sylvark_TopRightType";
    static constexpr const char* lowerRightType = "Sylvark_lowerRightType";
    static constexpr const char* MiddleLeftType = "Sylvark_MiddleLeftType";
    static constexpr const char* MiddleRightType = "Sylvark_MiddleRightType";
    static constexpr const char* Sound = "Sylvark_Sound";
    static constexpr const char* TimeNowData = "Sylvark_TimeNowData";
    static constexpr const char* SiteProgressData = "Sylvark_SiteProgress";

    // The six watchtower slot names; a slot stores its tower kind under name + "Type".
    static constexpr const char* TopLeft = "Sylvark_TopLeft";
    static constexpr const char* LowerLeft = "Sylvark_LowerLeft";
    static constexpr const char* TopRight = "Sylvark_TopRight";
    static constexpr const char* lowerRight = "Sylvark_lowerRight";
    static constexpr const char* MiddleLeft = "Sylvark_MiddleLeft";
    static constexpr const char* MiddleRight = "Sylvark_MiddleRight";

    static int GetFirstLanding();
    static void SetFirstLanding(int value);
    static int GetTree();
    static void SetTree(int value);
    static int GetDropTree();
    static void SetDropTree(int value);
    static int GetCopyTree();
    static void SetCopyTree(int value);
    static int GetGold();
    static void SetGold(int value);
    static int GetMainBasel();
    static void SetMainBasel(int value);
    static int GetLoggingField();
    static void SetLoggingField(int value);
    static int GetMinLoggingField();
    static void SetMinLoggingField(int value);
    static int GetBuildStage();
    static void SetBuildStage(int value);
    static int GetLevel();
    static void SetLevel(int value);
    static int GetLevelFail();
    static void SetLevelFail(int value);
    static int GetCopy();
    static void SetCopy(int value);
    static int GetHospitalData();
    static void SetHospitalData(int value);
    static int GetLoggingYardData();
    static void SetLoggingYardData(int value);
    static int GetTowerCollegeData();
    static void SetTowerCollegeData(int value);
    static int GetEnclosingWallData();
    static void SetEnclosingWallData(int value);
    static int GetArms();
    static void SetArms(int value);
    static int GetArmsLoop();
    static void SetArmsLoop(int value);
    static int GetShield();
    static void SetShield(int value);
    static int GetShieldLoop();
    static void SetShieldLoop(int value);
    static int GetDefenseTowerAttack();
    static void SetDefenseTowerAttack(int value);
    static int GetDefenseTowerHP();
    static void SetDefenseTowerHP(int value);

    // Tower kind of a slot (0 none, 1 or 2). A name outside the six slots reads 0 and stores
    // nothing; names are compared exactly, case included.
    static void SetBartizanBase(int Type, std::string_view Dir);
    static int GetBartizanBase(std::string_view Dir);

    // The local date and time last seen by the logging field (see DateTimeText.h); the text of
    // 1 January of year 1, 00:00:00 when never written.
    static std::string GetTimeNowData();
    static void SetTimeNowData(std::string_view index);

    // Logs already paid into an unfinished home construction site and what it still needs, so
    // a relaunch resumes it. A site is named by its building type ("2" the keep), or by its
    // slot name for a watchtower on a home slot. All sites share one text key of
    // "site:paid:remaining" entries joined by ';'.
    struct SiteProgress {
        int paid = 0;
        int remaining = 0;
    };
    // False when nothing is saved for the site (or its entry is unreadable).
    static bool GetSiteProgress(std::string_view site, SiteProgress& out);
    // An empty name, or one holding ':' or ';', stores nothing.
    static void SetSiteProgress(std::string_view site, const SiteProgress& progress);
    static void ClearSiteProgress(std::string_view site);
};

} // namespace Sylvark
