#include "game/player/PlayerController.h"

#include "game/core/PlayeData.h"
#include "game/flow/GameManger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace Sylvark {

eng::Handle<PlayerController> PlayerController::_instance;

void PlayerController::awake() {
    if (!_instance || _instance->destroyed()) {
        _instance = this;
    } else if (_instance.get() != this) {
        scene().destroy(&gameObject());
        return;
    }
    BackTreeData();
}

void PlayerController::StartLocation(int type) {
    GameManger* gm = GameManger::_instance.get();
    if (gm && gm->destroyed()) gm = nullptr;
    eng::Vec3 location = UpdataPos;
    if (type == 3 && PlayeData::GetBuildStage() <= 5) type = 2;
    switch (type) {
    case 1:
        eng::Log::info("移动");
        location = eng::Vec3(0.0f, 0.0f, -200.0f);
        if (gm && gm->GifObj) gm->GifObj->setActive(false);
        break;
    case 3:
        location = eng::Vec3(-3.5f, 0.0f, -13.7f);
        if (gm && gm->GifObj) gm->GifObj->setActive(true);
        break;
    case 2:
        location = eng::Vec3(-18.0f, 0.0f, -11.11f);
        break;
    default:
        break;
    }
    transform().setLocalEulerAngles(eng::Vec3(0.0f, 180.0f, 0.0f));
    transform().setPosition(location);
    UpdataPos = location;
}

void PlayerController::BackTreeData() {
    const int count = PlayeData::GetTree();
    if (count <= 0) return;
    const int n = static_cast<int>(BackTree.size());
    const int shown = count >= 18 ? n : std::min(count, n);
    for (int i = 0; i < shown; ++i)
        if (BackTree[i]) BackTree[i]->setActive(true);
}

void PlayerController::UpBackTree() {
    const int n = static_cast<int>(BackTree.size());
    const int count = PlayeData::GetTree();
    eng::Log::info("当前树木{}背部树木{}", count, n);
    if (count >= n) return;
    for (int i = n - 1; i >= 0 && i >= count; --i)
        if (BackTree[i] && BackTree[i]->activeSelf()) BackTree[i]->setActive(false);
}

void PlayerController::OnBackTree() {
    for (auto& log : BackTree)
        if (log) log->setActive(false);
}

} // namespace Sylvark
