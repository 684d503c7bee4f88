/*
 * Lets the user pick an instrument for the selected MIDI channel. Open makes a new window, Load
 * fills the list and selects the channel's present instrument, and each change of row goes through
 * rowClicked to the player and the panel's tooltip.
 */
#include "controls/Instrum.h"

#include "ui/Forms.h"
#include "engine/PlaybackState.h"
#include "midi/GeneralMidi.h"
#include "controls/MidiEq.h"
#include "controls/MidiPanel.h"
#include "engine/MidiPlayer.h"

#include <QListWidget>
#include <QPushButton>

namespace canterel {

Instrum::Instrum(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::Tool), list_(new QListWidget(this)),
      ok_(new QPushButton(QStringLiteral("OK"), this)) {
    setObjectName(QStringLiteral("Instrum"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Instrument"));
    setFixedSize(192, 261);
    list_->setObjectName(QStringLiteral("List3"));
    list_->setGeometry(12, 8, 169, 212);
    ok_->setObjectName(QStringLiteral("Command1"));
    ok_->setGeometry(56, 232, 81, 20);
    connect(ok_, &QPushButton::clicked, this, &QWidget::close);
    // This also fires for keyboard moves and for the selection made in Load.
    connect(list_, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { rowClicked(item); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        rowClicked(item);
        close();
    });
}

void Instrum::Open() {
    unload<Instrum>();
    Instrum& chooser = form<Instrum>();
    chooser.Load();
    chooser.show();
}

void Instrum::LoadPatches() {
    list_->addItems(GmInstrumentNames());
}

void Instrum::Load() {
    const MidiEq& controls = form<MidiEq>();
    move(controls.x() + (controls.width() - width()) / 2, controls.y());
    LoadPatches();
    const MidiPlayer& player = UseMidiPlayer();
    const qint16 channel = player.SelectedMidiChannel;
    // Without a valid channel the names are listed but none is selected.
    if (channel < 0 || channel >= MidiPanel::Channels) return;
    const QString name = player.GetInstrument(channel);
    const QList<QListWidgetItem*> rows = list_->findItems(name, Qt::MatchExactly);
    // Choosing the row counts as a click on it: the channel's instrument is sent once more.
    if (!name.isEmpty() && !rows.isEmpty()) list_->setCurrentItem(rows.first());
}

void Instrum::rowClicked(QListWidgetItem* item) {
    MidiPlayer& player = UseMidiPlayer();
    const qint16 channel = player.SelectedMidiChannel;
    // `item` is null when the list loses its current row.
    if (!item || channel < 0 || !MidiMode) return;
    // The row number itself is passed as the instrument, so the list must stay in program order
    // and hold nothing else.
    player.ChangeInstrument(list_->currentRow());
    form<MidiEq>().panel().InstrumentTooltip(channel, item->text());
}

} // namespace canterel
