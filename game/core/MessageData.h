#pragma once
// Payload of one message; each constructor sets only its own field.
namespace Sylvark {

class MessageData {
public:
    bool valueBool = false;
    int valueInt = 0;
    float valueFloat = 0.0f;

    explicit MessageData(bool value) : valueBool(value) {}
    explicit MessageData(int value) : valueInt(value) {}
    explicit MessageData(float value) : valueFloat(value) {}
};

} // namespace Sylvark
