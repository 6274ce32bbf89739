// Entity colours.
#include "host/render/Scene.h"
#include "zccmcolor.h"

Zcad::ErrorStatus ZcCmColor::setColorMethod(ZcCm::ColorMethod method) {
    // value_ is rewritten to match the method. kByColor calls rgb() before method_ changes, so the
    // RGB comes from the old method; for example, index 1 becomes its palette RGB. kNone stores 0
    // like kByBlock but keeps its own method.
    switch (method) {
    case ZcCm::kByLayer:
        value_ = 256;
        break;
    case ZcCm::kByBlock:
        value_ = 0;
        break;
    case ZcCm::kByACI:
        // An index already in 1..255 is kept; anything else becomes 7.
        if (value_ < 1 || value_ > 255)
            value_ = 7;
        break;
    case ZcCm::kByColor:
        value_ = rgb();
        break;
    case ZcCm::kForeground:
        value_ = 7;
        break;
    case ZcCm::kNone:
        value_ = 0;
        break;
    default:
        return Zcad::eInvalidInput;
    }
    method_ = method;
    return Zcad::eOk;
}

Zdesk::UInt16 ZcCmColor::colorIndex() const {
    switch (method_) {
    case ZcCm::kByLayer:
        return 256;
    case ZcCm::kByBlock:
        return 0;
    case ZcCm::kByColor: {
        // The packed 0xRRGGBB value is unpacked and mapped to the nearest palette index. A result
        // of 0 is replaced by 7, because 0 would read as ByBlock.
        host::render::Rgb c{static_cast<std::uint8_t>(value_ >> 16), static_cast<std::uint8_t>(value_ >> 8),
                            static_cast<std::uint8_t>(value_)};
        int index = host::render::nearestAci(c);
        return static_cast<Zdesk::UInt16>(index == 0 ? 7 : index);
    }
    case ZcCm::kForeground:
        return 7;
    default:
        // kByACI returns its stored index, and kNone returns 0.
        return static_cast<Zdesk::UInt16>(value_);
    }
}

Zcad::ErrorStatus ZcCmColor::setColorIndex(Zdesk::UInt16 index) {
    // Indices above 256 are refused. 256 means ByLayer, 0 means ByBlock, and the rest are palette
    // indices.
    if (index > 256)
        return Zcad::eInvalidInput;
    if (index == 256)
        method_ = ZcCm::kByLayer;
    else if (index == 0)
        method_ = ZcCm::kByBlock;
    else
        method_ = ZcCm::kByACI;
    value_ = index;
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcCmColor::setRGB(Zdesk::UInt8 red, Zdesk::UInt8 green, Zdesk::UInt8 blue) {
    method_ = ZcCm::kByColor;
    // For example, (255,128,0) is stored as 0xFF8000.
    value_ = (Zdesk::UInt32(red) << 16) | (Zdesk::UInt32(green) << 8) | blue;
    return Zcad::eOk;
}

Zdesk::UInt32 ZcCmColor::rgb() const {
    if (method_ == ZcCm::kByColor)
        return value_ & 0xFFFFFF;
    // Non-true colours are looked up in the palette by their index.
    return paletteRgb(colorIndex());
}

Zdesk::UInt8 ZcCmColor::red() const { return static_cast<Zdesk::UInt8>(rgb() >> 16); }
Zdesk::UInt8 ZcCmColor::green() const { return static_cast<Zdesk::UInt8>(rgb() >> 8); }
Zdesk::UInt8 ZcCmColor::blue() const { return static_cast<Zdesk::UInt8>(rgb()); }

Zdesk::UInt32 ZcCmColor::paletteRgb(Zdesk::UInt16 index) {
    host::render::Rgb c = host::render::aciToRgb(index);
    return (Zdesk::UInt32(c.r) << 16) | (Zdesk::UInt32(c.g) << 8) | c.b;
}
