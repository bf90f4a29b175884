#pragma once
// TextScripts: the scene object that carries the read-only script tables of the game.

#include "data/script_tables.hpp"
#include "engine/component.hpp"

namespace hs {

// Each table is a base, so that Scene::Find<WeaponScript>("TextScripts") and the like find
// it. All tables (and the localized texts) load for the four languages once after creation.
class TextScripts : public engine::Component,
                    public WeaponScript,
                    public TransportScript,
                    public PropertyScript,
                    public PetScript,
                    public SkillScript,
                    public RankScript,
                    public SpeechScript {
public:
    void OnStart() override;
    bool loaded() const { return m_bLoaded; }

private:
    bool m_bLoaded = false;
};

} // namespace hs
