#pragma once

#include "board/design.h"
#include "window/scene_art.h"

class QPainter;
class QRect;
class SceneSync;

// Paints the windowless objects of the scene as last synced: the client area's background and
// objects, in the design's stacking, and the objects that lie on each frame.
class ScenePainter {
public:
    ScenePainter(const SceneSync& scene, const art::Pictures& pictures);

    void paintClient(QPainter& painter, const QRect& exposed) const;
    void paintInside(QPainter& painter, Ctl frame, const QRect& exposed) const;

private:
    void paintWindowless(QPainter& painter, SceneRef ref, const QRect& exposed) const;

    const SceneSync& scene_;
    const art::Pictures& pictures_;
    mutable art::OvalSprites ovals_; // a cache: painting changes nothing that is seen
};
