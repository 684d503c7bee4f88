/*
 * Loads skin images from the built-in resources by two routes: a Skin value is looked up as a type
 * and number for LoadResPicture, while a part's name goes straight into a file path. The pixmap
 * functions convert what the image functions load. Nothing is cached here, so each call reads and
 * decodes again.
 */
#include "ui/SkinPictures.h"

#include "ui/WindowShapes.h"

#include <QFile>

namespace canterel {

namespace {

// Where each picture lies among the built-in resources: its type and number.
struct Resource {
    const char* type;
    int id;
};

Resource ResourceOf(Skin picture) {
    switch (picture) {
    case Skin::PlayerNormal: return {"SKIN", 101};
    case Skin::PlayerLit: return {"SKIN", 102};
    case Skin::PlayerPressed: return {"SKIN", 103};
    case Skin::Playlist: return {"SKIN", 104};
    case Skin::Controls: return {"SKIN", 105};
    case Skin::VoicePanel: return {"SKIN", 106};
    case Skin::MidiChannels: return {"SKIN", 107};
    case Skin::ToneAndEffects: return {"SKIN", 108};
    case Skin::HorizontalThumb: return {"SKIN", 110};
    case Skin::VerticalThumb: return {"SKIN", 111};
    case Skin::VolumeBalls: return {"SKIN", 112};
    case Skin::DisabledCells: return {"SKIN", 113};
    case Skin::StatusLightsOff: return {"SKIN", 114};
    case Skin::StatusLightsOn: return {"SKIN", 115};
    // Number 105 also belongs to Controls under "SKIN"; only type and number together identify a
    // picture.
    case Skin::KaraokeBackground: return {"BACK", 105};
    }
    return {"", 0};
}

} // namespace

QImage LoadSkinPicture(Skin picture) {
    const Resource resource = ResourceOf(picture);
    return LoadResPicture(resource.id, QLatin1String(resource.type));
}

// A QPixmap needs a running QGuiApplication; code without one can use the QImage from
// LoadSkinPicture.
QPixmap SkinPicture(Skin picture) {
    return QPixmap::fromImage(LoadSkinPicture(picture));
}

QImage LoadSkinPart(const QString& name) {
    QFile file(QStringLiteral(":/skin/parts/%1.png").arg(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QImage::fromData(file.readAll());
}

QPixmap SkinPart(const QString& name) {
    return QPixmap::fromImage(LoadSkinPart(name));
}

} // namespace canterel
