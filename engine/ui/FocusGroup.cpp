/*
 * Keeps each enabled group in its scene's registry, where FocusNavigator looks for one that is
 * open.
 */
#include "engine/ui/FocusGroup.h"

#include "engine/render/Registry.h"

namespace eng::ui {

FocusGroup::~FocusGroup() { Registry<FocusGroup>::remove(this); }
void FocusGroup::onEnable() { Registry<FocusGroup>::of(scene()).add(this); }
void FocusGroup::onDisable() { Registry<FocusGroup>::remove(this); }

} // namespace eng::ui
