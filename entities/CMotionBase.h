#pragma once
// The base of an entity's motion member: nothing but its destructor.
class CMotionBase {
public:
    virtual ~CMotionBase() = default;
};
