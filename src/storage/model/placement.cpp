/*
 * Finds a chapter's sheet list by a linear scan of byScene, where the first matching entry wins;
 * the mutable lookup appends an empty entry when none matches.
 */
#include "storage/model/placement.h"

namespace qf {

QStringList Placement::sheetsOf(const QString &sceneId) const {
    for (const SceneSheets &scene : byScene)
        if (scene.sceneId == sceneId)
            return scene.sheetIds;
    return {};
}

QStringList &Placement::listOf(const QString &sceneId) {
    for (SceneSheets &scene : byScene)
        if (scene.sceneId == sceneId)
            return scene.sheetIds;
    byScene.append({sceneId, {}});
    return byScene.last().sheetIds;
}

} // namespace qf
