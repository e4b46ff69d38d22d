// The history view's charts on their own, offscreen, at scale 1 and 2: the
// timeline's three looks where the history puts them and a tooltip on each
// stretch, the heatmap's looks, the legend with the same looks, and both
// charts told as text for screen readers.

#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QTest>
#include <QToolTip>
#include <optional>

#include "base/gbk.h"
#include "base/local_epoch.h"
#include "history/day_segments.h"
#include "history/history_reader.h"
#include "history/history_stats.h"
#include "history/number_presence.h"
#include "tests/support/scoped_time_zone.h"
#include "tests/ui/gui_test_support.h"
#include "ui/history/chart_style.h"
#include "ui/history/chart_texts.h"
#include "ui/history/history_heatmap.h"
#include "ui/history/history_legend.h"
#include "ui/history/history_timeline.h"

namespace chart = umbra::ui::chart;

namespace {

long long At(int year, int month, int day, int hour = 0, int minute = 0) {
  return umbra::LocalToEpochSeconds(umbra::LocalDateTime{year, month, day, hour, minute, 0});
}

// A history file's text (UTF-8 here) as a watch running since its first
// line has recorded it.
umbra::NumberPresence WatchedUntil(const std::string& history, long long now) {
  const std::vector<umbra::HistoryEvent> events = umbra::ReadHistoryText(umbra::Utf8ToGbk(history)).events;
  umbra::WatchedSpans watched;
  if (!events.empty()) watched = {events.front().epochSeconds, {{events.front().epochSeconds, now}}};
  return umbra::PresenceOf(events, watched);
}

// Days as the history view makes them.
std::vector<umbra::TimelineDay> Days(const std::string& history, long long now, int days) {
  return umbra::Timeline(WatchedUntil(history, now), now, days);
}

// Friday 2026-12-11 at noon, four days back to Tuesday, which has no
// record; Wednesday is watched from 20:00 on, Thursday has a session of
// ten seconds, and the number is online now.
const char kHistory[] =
    "2026/12/9 20:00:00-----在线!\r\n2026/12/9 22:30:00-----隐身中!\r\n"
    "2026/12/10 7:00:00-----上线了!!!\r\n2026/12/10 7:00:10-----隐身中!\r\n"
    "2026/12/10 23:00:00-----上线了!!!\r\n2026/12/11 1:00:00-----隐身中!\r\n"
    "2026/12/11 9:00:00-----上线了!!!\r\n";

QImage Render(QWidget& widget, int scale) {
  QPixmap pixmap(widget.size() * scale);
  pixmap.setDevicePixelRatio(scale);
  pixmap.fill(widget.palette().color(QPalette::Window));
  widget.render(&pixmap);
  return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

void SaveArtifact(const QImage& image, const QString& name) {
  QDir().mkpath(UMBRASCOPE_ARTIFACTS);
  QVERIFY(image.save(QStringLiteral(UMBRASCOPE_ARTIFACTS "/") + name));
}

QSet<QRgb> ColoursOf(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y) | 0xFF000000u);
  }
  return colours;
}

QRgb Rgb(const QColor& colour) { return colour.rgb() | 0xFF000000u; }

enum class Look { Online, Offline, NotWatched, Future, Other };

// What is drawn at a point given in the widget's own pixels. Hatching is
// told by both of its colours in the few pixels along the point and no
// other.
Look LookAt(const QImage& image, QPoint at, int scale) {
  const auto pixel = [&](int x) { return image.pixel(x, static_cast<int>((at.y() + 0.5) * scale)) | 0xFF000000u; };
  const QRgb centre = pixel(static_cast<int>((at.x() + 0.5) * scale));
  if (centre == Rgb(chart::kOnline)) return Look::Online;
  if (centre == Rgb(chart::kOffline)) return Look::Offline;
  if (centre == Rgb(chart::kFuture)) return Look::Future;
  QSet<QRgb> strip;
  for (int x = (at.x() - 4) * scale; x < (at.x() + 4) * scale; ++x) strip.insert(pixel(x));
  if (strip == QSet<QRgb>{Rgb(chart::kNotWatchedGround), Rgb(chart::kNotWatchedHatch)}) return Look::NotWatched;
  return Look::Other;
}

}  // namespace

class HistoryChartsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { zone_.emplace(umbra::test::kChinaTime); }
  void cleanup() { zone_.reset(); }

  void timelineDrawsEachStretchWithItsLookAndTooltip() {
    umbra::ui::HistoryTimeline timeline;
    timeline.SetDays(Days(kHistory, At(2026, 12, 11, 12), 4));
    // Twenty pixels an hour.
    timeline.resize(timeline.minimumSizeHint().width() - 24 * chart::kLeastHourWidth + 24 * 20,
                    timeline.minimumSizeHint().height());
    timeline.show();
    QVERIFY(QTest::qWaitForWindowExposed(&timeline));
    QCOMPARE(timeline.RowRect(0).width(), 24 * 20);

    struct Case {
      std::size_t day;  // 0 for Tuesday, the oldest
      int hour;
      int minute;
      Look look;
      QString text;  // the tooltip, none where nothing has happened yet
    };
    const std::vector<Case> cases{
        {0, 10, 0, Look::NotWatched, "12-08 周二 未查询或没有记录 00:00–24:00（24小时00分）"},
        {1, 10, 0, Look::NotWatched, "12-09 周三 未查询或没有记录 00:00–20:00（20小时00分）"},
        {1, 21, 15, Look::Online, "12-09 周三 在线 20:00–22:30（2小时30分）"},
        {1, 23, 0, Look::Offline, "12-09 周三 离线 22:30–24:00（1小时30分）"},
        // Ten seconds: a pixel wide, and its tooltip wins over the time
        // offline around it.
        {2, 7, 0, Look::Online, "12-10 周四 在线 07:00–07:00（0分）"},
        {2, 23, 30, Look::Online, "12-10 周四 在线 23:00–24:00（1小时00分）"},
        {3, 0, 30, Look::Online, "12-11 周五 在线 00:00–01:00（1小时00分）"},
        {3, 4, 0, Look::Offline, "12-11 周五 离线 01:00–09:00（8小时00分）"},
        {3, 10, 0, Look::Online, "12-11 周五 在线 09:00–12:00（3小时00分）"},
        {3, 18, 30, Look::Future, ""},
    };
    for (const int scale : {1, 2}) {
      const QImage image = Render(timeline, scale);
      SaveArtifact(image, QStringLiteral("history-timeline@%1x.png").arg(scale));
      for (const Case& c : cases) {
        const QRect row = timeline.RowRect(c.day);
        const QPoint at(row.left() + (c.hour * 60 + c.minute) * row.width() / (24 * 60), row.center().y());
        const QString where = QStringLiteral("day %1 %2:%3 at scale %4").arg(c.day).arg(c.hour).arg(c.minute).arg(scale);
        QVERIFY2(LookAt(image, at, scale) == c.look, qPrintable(where));
        QCOMPARE(timeline.TextAt(at), c.text);
        if (c.text.isEmpty()) continue;
        QHelpEvent help(QEvent::ToolTip, at, timeline.mapToGlobal(at));
        QApplication::sendEvent(&timeline, &help);
        QVERIFY2(QToolTip::text() == c.text, qPrintable(where + ": " + QToolTip::text()));
      }
    }
    QToolTip::hideText();
  }

  void timelineDescriptionTellsEachDayNewestFirst() {
    umbra::ui::HistoryTimeline timeline;
    timeline.SetDays(Days(kHistory, At(2026, 12, 11, 12), 4));
    QVERIFY(!timeline.accessibleName().isEmpty());
    QCOMPARE(timeline.accessibleDescription(),
             QStringLiteral("12-11 周五：在线 00:00–01:00、09:00–12:00，共4小时00分\n"
                            "12-10 周四：在线 07:00–07:00、23:00–24:00，共1小时00分\n"
                            "12-09 周三：在线 20:00–22:30，共2小时30分；未查询或没有记录 00:00–20:00\n"
                            "12-08 周二：未查询或没有记录"));
    // Watched all day and never online, and a present day not yet over.
    timeline.SetDays(Days("2026/12/1 8:00:00-----离线\r\n", At(2026, 12, 11, 12), 2));
    QCOMPARE(timeline.accessibleDescription(), QStringLiteral("12-11 周五：没有在线\n12-10 周四：没有在线"));
    timeline.SetDays({});
    QCOMPARE(timeline.accessibleDescription(), QString());
  }

  void heatmapDescriptionTellsEachWeekdaysHoursOnline() {
    const long long now = At(2026, 12, 11, 12);
    umbra::WeekHourGrid grid = umbra::WeekHourOnline(WatchedUntil(kHistory, now), At(2026, 12, 9, 20), now);
    // A Monday watched and never online.
    grid.observed[0][5] = 3600;
    umbra::ui::HistoryHeatmap heatmap;
    QVERIFY(!heatmap.accessibleName().isEmpty());
    heatmap.SetGrid(grid);
    QCOMPARE(heatmap.accessibleDescription(),
             QStringLiteral("周一：从不在线\n"
                            "周二：没有记录\n"
                            "周三：20时 100%、21时 100%、22时 50%\n"
                            "周四：7时 不到1%、23时 100%\n"
                            "周五：0时 100%、9时 100%、10时 100%、11时 100%\n"
                            "周六：没有记录\n"
                            "周日：没有记录"));
  }

  // The heatmap's colour for an hour by its share online: never online is
  // offline's colour, any time online a green that shows, up to the
  // timeline's green, darker as the share grows.
  void heatmapGreensRiseFromAVisiblePaleToTheTimelinesGreen() {
    QCOMPARE(chart::ShareColor(0.0), chart::kOffline);
    QCOMPARE(chart::ShareColor(1.0), chart::kOnline);
    QColor previous = chart::ShareColor(0.0);
    for (const double share : {0.001, 0.01, 0.1, 0.25, 0.5, 0.75, 1.0}) {
      const QColor colour = chart::ShareColor(share);
      const QString what = QStringLiteral("share %1: %2").arg(share).arg(colour.name());
      // Green, and far from both offline's grey-blue and a blank.
      QVERIFY2(colour.green() > colour.red() + 30 && colour.green() > colour.blue() + 20, qPrintable(what));
      QVERIFY2(colour.lightness() < 225, qPrintable(what));
      if (share > 0.001) QVERIFY2(colour.lightness() < previous.lightness(), qPrintable(what));
      previous = colour;
    }
  }

  // Hours with no record hatched as the timeline hatches time not watched;
  // hours watched never so.
  void heatmapHatchesHoursWithNoRecordOnly() {
    umbra::ui::HistoryHeatmap heatmap;
    heatmap.resize(heatmap.sizeHint());
    // The cells' part, clear of the words around them, whose smoothed edges
    // may take any grey.
    const auto cellColours = [&heatmap](int scale) {
      const QRect cells(QPoint(heatmap.width() / 4, chart::kHourRuler + 1),
                        QPoint(heatmap.width() - chart::kRightMargin - 1, heatmap.height() - 1));
      return ColoursOf(Render(heatmap, scale).copy(QRect(cells.topLeft() * scale, cells.size() * scale)));
    };
    umbra::WeekHourGrid grid;
    const QSet<QRgb> none = cellColours(1);
    QVERIFY(none.contains(Rgb(chart::kNotWatchedHatch)));
    QVERIFY(!none.contains(Rgb(chart::kOffline)));

    for (auto& hours : grid.observed) hours.fill(3600);
    grid.online[2][20] = 36;
    heatmap.SetGrid(grid);
    for (const int scale : {1, 2}) {
      const QSet<QRgb> watched = cellColours(scale);
      QVERIFY(!watched.contains(Rgb(chart::kNotWatchedHatch)));
      QVERIFY(watched.contains(Rgb(chart::kOffline)));
      QVERIFY(watched.contains(Rgb(chart::ShareColor(0.01))));
    }
  }

  // Every look in the legend, whether it has room for two lines or wraps
  // to fit under the narrowest heatmap.
  void legendShowsTheLooksBothChartsUse() {
    umbra::ui::HistoryLegend legend;
    const int narrowest = umbra::ui::HistoryHeatmap().minimumSizeHint().width();
    QVERIFY(legend.minimumSizeHint().width() <= narrowest);
    QVERIFY(legend.heightForWidth(narrowest) > legend.heightForWidth(legend.sizeHint().width()));
    for (const int width : {legend.sizeHint().width(), narrowest}) {
      legend.resize(width, legend.heightForWidth(width));
      for (const int scale : {1, 2}) {
        const QImage image = Render(legend, scale);
        SaveArtifact(image, QStringLiteral("history-legend-%1px@%2x.png").arg(width).arg(scale));
        const QSet<QRgb> colours = ColoursOf(image);
        for (const QColor& look :
             {chart::kOnline, chart::kOffline, chart::kNotWatchedHatch, chart::kNotWatchedGround}) {
          QVERIFY2(colours.contains(Rgb(look)), qPrintable(look.name()));
        }
        for (const double share : umbra::ui::HistoryLegend::ScaleShares()) {
          QVERIFY2(colours.contains(Rgb(chart::ShareColor(share))), qPrintable(QString::number(share)));
        }
      }
    }
    for (const char* words : {"在线", "离线", "未查询或没有记录", "1%", "100%"}) {
      QVERIFY2(legend.accessibleDescription().contains(QString::fromUtf8(words)), words);
    }
  }

 private:
  std::optional<umbra::test::ScopedTimeZone> zone_;
};

UMBRASCOPE_GUI_TEST_MAIN(HistoryChartsTest)
#include "history_charts_test.moc"
