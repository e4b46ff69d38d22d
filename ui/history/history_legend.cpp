#include "ui/history/history_legend.h"

#include <QPainter>
#include <variant>
#include <vector>

#include "ui/history/chart_style.h"
#include "ui/history/chart_texts.h"
#include "history/watched_time.h"

namespace umbra::ui {

namespace {

constexpr int kSwatch = 12;
constexpr int kAfterSwatch = 4;
constexpr int kBetweenGroups = 14;
constexpr int kRowGap = 4;

// A swatch: a colour, or nothing for the hatch of time not watched.
using Swatch = std::optional<QColor>;
using Piece = std::variant<QString, Swatch>;

// Pieces kept on one line, as a swatch with its words.
struct Group {
  std::vector<Piece> pieces;
  bool startsLine = false;
};

std::vector<Group> Groups() {
  std::vector<Group> groups;
  // The three looks, as both charts draw them.
  groups.push_back({{Swatch(chart::kOnline), PresenceName(Presence::Online)}});
  groups.push_back({{Swatch(chart::kOffline), PresenceName(Presence::Offline)}});
  groups.push_back({{Swatch(), PresenceName(Presence::NotWatched)}});
  // The heatmap's scale, on a line of its own.
  groups.push_back({{QStringLiteral("每周分布："), Swatch(chart::kOffline), QStringLiteral("从不在线")}, true});
  Group scale;
  scale.pieces.push_back(ShareText(HistoryLegend::ScaleShares().front()));
  for (const double share : HistoryLegend::ScaleShares()) scale.pieces.push_back(Swatch(chart::ShareColor(share)));
  scale.pieces.push_back(ShareText(HistoryLegend::ScaleShares().back()));
  groups.push_back(std::move(scale));
  return groups;
}

int PieceWidth(const Piece& piece, const QFontMetrics& metrics) {
  if (const auto* words = std::get_if<QString>(&piece)) return metrics.horizontalAdvance(*words);
  return kSwatch;
}

int GroupWidth(const Group& group, const QFontMetrics& metrics) {
  int width = 0;
  for (std::size_t i = 0; i < group.pieces.size(); ++i) {
    // Swatches side by side make a strip; words keep apart from them.
    const bool strip = i > 0 && std::holds_alternative<Swatch>(group.pieces[i - 1]) &&
                       std::holds_alternative<Swatch>(group.pieces[i]);
    if (i > 0 && !strip) width += kAfterSwatch;
    width += PieceWidth(group.pieces[i], metrics);
  }
  return width;
}

QString UnrecordedTimeRule() { return QString::fromUtf8(kUnrecordedTimeRule); }

}  // namespace

HistoryLegend::HistoryLegend(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Legend"));
  setAccessibleName(QStringLiteral("图例"));
  setAccessibleDescription(QStringLiteral("两个图中，绿色为%1，灰蓝色为%2，斜线为%3。每周分布中，灰蓝色为从不在线，"
                                          "浅绿色到绿色为在线比例从%4到%5。")
                               .arg(PresenceName(Presence::Online), PresenceName(Presence::Offline),
                                    PresenceName(Presence::NotWatched), ShareText(ScaleShares().front()),
                                    ShareText(ScaleShares().back())) +
                           UnrecordedTimeRule());
  // How time without a record of the watching is counted, for whoever
  // wonders why an evening shows hatched.
  setToolTip(QString::fromUtf8(kUnrecordedTimeRule));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

const std::array<double, 5>& HistoryLegend::ScaleShares() {
  static const std::array<double, 5> shares{0.01, 0.25, 0.5, 0.75, 1.0};
  return shares;
}

QSize HistoryLegend::sizeHint() const {
  // Unbounded, each line as long as it likes.
  const int width = Lay(nullptr, QWIDGETSIZE_MAX).width();
  return {width, heightForWidth(width)};
}

QSize HistoryLegend::minimumSizeHint() const {
  // A group to a line at the narrowest.
  int widest = 0;
  for (const Group& group : Groups()) widest = std::max(widest, GroupWidth(group, fontMetrics()));
  return {widest, heightForWidth(widest)};
}

bool HistoryLegend::hasHeightForWidth() const { return true; }

int HistoryLegend::heightForWidth(int width) const { return Lay(nullptr, width).height(); }

void HistoryLegend::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Lay(&painter, width());
}

QSize HistoryLegend::Lay(QPainter* painter, int width) const {
  const QFontMetrics metrics = fontMetrics();
  const int rowHeight = std::max(metrics.height(), kSwatch);
  int x = 0;
  int y = 0;
  int widest = 0;
  for (const Group& group : Groups()) {
    const int groupWidth = GroupWidth(group, metrics);
    if (x > 0 && (group.startsLine || x + kBetweenGroups + groupWidth > width)) {
      x = 0;
      y += rowHeight + kRowGap;
    } else if (x > 0) {
      x += kBetweenGroups;
    }
    for (std::size_t i = 0; i < group.pieces.size(); ++i) {
      const Piece& piece = group.pieces[i];
      const bool strip = i > 0 && std::holds_alternative<Swatch>(group.pieces[i - 1]) &&
                         std::holds_alternative<Swatch>(piece);
      if (i > 0 && !strip) x += kAfterSwatch;
      const int pieceWidth = PieceWidth(piece, metrics);
      if (painter != nullptr) {
        if (const auto* words = std::get_if<QString>(&piece)) {
          painter->setPen(palette().color(QPalette::WindowText));
          painter->drawText(QRect(x, y, pieceWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, *words);
        } else {
          const QRect box(x, y + (rowHeight - kSwatch) / 2, kSwatch, kSwatch);
          const Swatch& colour = std::get<Swatch>(piece);
          if (colour) {
            painter->fillRect(box, *colour);
          } else {
            chart::FillNotWatched(*painter, box);
          }
        }
      }
      x += pieceWidth;
    }
    widest = std::max(widest, x);
  }
  return {widest, y + rowHeight};
}

}  // namespace umbra::ui
