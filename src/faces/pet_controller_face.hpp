#pragma once
// PetControllerFace ("PetController"): shows the pets the player owns.

namespace hs {

class PetControllerFace {
public:
    virtual ~PetControllerFace() = default;
    virtual void SetPets() = 0;
};

} // namespace hs
