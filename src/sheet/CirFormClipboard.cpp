// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet's side of Cut, Copy and Paste: the system clipboard, so that a selection goes to other
// sheets and to other running copies of the program.
#include <QByteArray>
#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>
#include <QMimeData>

#include "CirForm.h"
#include "export/Render.h"

namespace {

QByteArray LabelBytes(const std::vector<std::pair<std::int32_t, std::string>>& labels) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << static_cast<quint32>(labels.size());
    for (const auto& [id, text] : labels) {
        out << static_cast<qint32>(id) << QString::fromStdString(text);
    }
    return bytes;
}

// Labels are an extra: what cannot be read of them is left out.
std::vector<std::pair<std::int32_t, std::string>> LabelsOf(const QByteArray& bytes) {
    std::vector<std::pair<std::int32_t, std::string>> labels;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 count = 0;
    in >> count;
    for (quint32 i = 0; i < count; ++i) {
        qint32 id = 0;
        QString text;
        in >> id >> text;
        if (in.status() != QDataStream::Ok) {
            break;
        }
        labels.emplace_back(id, text.toStdString());
    }
    return labels;
}

}  // namespace

void TCircuitWindow::Cut() {
    editor_->Cut();
}

void TCircuitWindow::Copy() {
    editor_->Copy();
}

void TCircuitWindow::Paste() {
    editor_->Paste();
}

void TCircuitWindow::Duplicate() {
    editor_->Duplicate();
}

void TCircuitWindow::PutOnClipboard(const ClipboardCircuit& clip) {
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kCircuitMimeType),
                  QByteArray(reinterpret_cast<const char*>(clip.Bytes.data()),
                             static_cast<qsizetype>(clip.Bytes.size())));
    if (!clip.Labels.empty()) {
        data->setData(QString::fromLatin1(kLabelsMimeType), LabelBytes(clip.Labels));
    }
    // The picture Export Picture would make of the items alone.
    LCircuit alone;
    alone.LoadFromBytes(clip.Bytes);
    const std::vector<std::uint8_t> png = ww::PicturePng(alone, false, false);
    data->setData(
        QString::fromLatin1(kPictureMimeType),
        QByteArray(reinterpret_cast<const char*>(png.data()), static_cast<qsizetype>(png.size())));
    QGuiApplication::clipboard()->setMimeData(data);
}

std::optional<ClipboardCircuit> TCircuitWindow::ClipboardContents() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasFormat(QString::fromLatin1(kCircuitMimeType))) {
        return std::nullopt;
    }
    const QByteArray bytes = data->data(QString::fromLatin1(kCircuitMimeType));
    ClipboardCircuit clip;
    clip.Bytes.assign(bytes.begin(), bytes.end());
    clip.Labels = LabelsOf(data->data(QString::fromLatin1(kLabelsMimeType)));
    return clip;
}
