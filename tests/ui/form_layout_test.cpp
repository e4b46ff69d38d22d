// The windows against the descriptions they are built from: each window's
// settings and each control's kind, parent, place, caption, state and font
// as described; what must hold of any such window, at scale 1 and 2 (every
// control the user works inside its parent, inside the window and on the
// screen, none under another, Tab visiting every control that takes the
// focus in the described order); and the cut-outs of the pages the
// browsers show.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QRegion>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>
#include <optional>
#include <vector>

#include "form/form_description.h"
#include "form/main_window_form.h"
#include "form/notice_window_form.h"
#include "form/web_client_window_form.h"
#include "tests/ui/window_fixture.h"
#include "tests/ui/gui_test_support.h"
#include "ui/form/bit_btn.h"
#include "ui/form/list_box.h"
#include "ui/form/main_window.h"
#include "ui/form/notice_window.h"
#include "ui/program/startup.h"
#include "ui/desktop/window_placement.h"
#include "ui/form/fonts.h"
#include "ui/form/web_client_window.h"
#include "ui/form/xp_button.h"

using umbra::test::Find;

namespace {

QString CaptionOf(const QWidget& widget) {
  if (auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
  if (auto* box = qobject_cast<const QGroupBox*>(&widget)) return box->title();
  if (auto* edit = qobject_cast<const QLineEdit*>(&widget)) return edit->text();
  if (auto* combo = qobject_cast<const QComboBox*>(&widget)) return combo->currentText();
  return {};
}

// What the program's three windows are built from.
struct Window {
  const char* name;
  const umbra::ui::FormDescription& form;
};
const Window kWindows[] = {
    {"Form1", umbra::ui::MainWindowForm()},
    {"Form3", umbra::ui::NoticeWindowForm()},
    {"Form4", umbra::ui::WebClientWindowForm()},
};

const umbra::ui::FormDescription& FormNamed(const QString& name) {
  for (const Window& window : kWindows) {
    if (name == QLatin1String(window.name)) return window.form;
  }
  qFatal("no window %s", qPrintable(name));
}

const umbra::ui::ControlDescription& ControlNamed(const umbra::ui::FormDescription& form, const QString& name) {
  for (const umbra::ui::ControlDescription& control : form.controls) {
    if (name == QString::fromUtf8(control.name)) return control;
  }
  qFatal("no control %s", qPrintable(name));
}

// Whether the widget is of the kind the description names.
bool IsOfKind(const QWidget& widget, umbra::ui::ControlKind kind) {
  using enum umbra::ui::ControlKind;
  switch (kind) {
    case Label: return qobject_cast<const QLabel*>(&widget) != nullptr;
    case Edit: return qobject_cast<const QLineEdit*>(&widget) != nullptr;
    case ComboBox: return qobject_cast<const QComboBox*>(&widget) != nullptr;
    case ListBox: return qobject_cast<const umbra::ui::TListBox*>(&widget) != nullptr;
    case Button: return widget.metaObject() == &QPushButton::staticMetaObject;
    case GroupBox: return qobject_cast<const QGroupBox*>(&widget) != nullptr;
    case WebBrowser: return qobject_cast<const QWebEngineView*>(&widget) != nullptr;
    case GradientButton: return qobject_cast<const umbra::ui::TXPButton*>(&widget) != nullptr;
    case PictureButton: return qobject_cast<const umbra::ui::TBitBtn*>(&widget) != nullptr;
  }
  return false;
}

// Controls whose caption the user reads as the form gives it. An edit's or
// a combo box's text is the settings' by the time the window is made.
bool HasFixedCaption(umbra::ui::ControlKind kind) {
  using enum umbra::ui::ControlKind;
  return kind != Edit && kind != ComboBox && kind != ListBox && kind != WebBrowser;
}

// Controls the user reads or works. The others, group boxes and browsers,
// frame a cut-out of a page that is larger than what the window shows of
// it, so they reach past their parents and lie under one another by design.
bool IsWorkingControl(umbra::ui::ControlKind kind) {
  return kind != umbra::ui::ControlKind::GroupBox && kind != umbra::ui::ControlKind::WebBrowser;
}

QString Text(const QRect& rect) {
  return QStringLiteral("%1x%2+%3+%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
}

QRect InWindow(const QWidget& widget) {
  return QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
}

// The part of a control the user needs to see, in the window's
// coordinates: a label's text from its top left (the blanks after it are
// no part of it), any other control whole.
QRect NeededInWindow(const QWidget& widget) {
  const QRect whole = InWindow(widget);
  const auto* label = qobject_cast<const QLabel*>(&widget);
  if (label == nullptr) return whole;
  const QString text = label->text().trimmed();
  return QRect(whole.topLeft(), QSize(label->fontMetrics().horizontalAdvance(text), label->fontMetrics().height()));
}

// The controls that Tab stops at, in the order it visits them, following
// the real focus chain: a widget without a name of its own (a browser's
// focus widget, the edit inside a combo box) counts as the named control
// that holds it; one that no named control holds shows as its class.
QStringList FocusChain(QWidget& window) {
  QStringList order;
  QWidget* widget = &window;
  do {
    widget = widget->nextInFocusChain();
    if (widget == &window || widget->window() != &window ||
        !(widget->focusPolicy() & Qt::TabFocus)) {
      continue;
    }
    QWidget* named = widget;
    while (named != &window && named->objectName().isEmpty()) named = named->parentWidget();
    const QString name = named == &window ? QString::fromUtf8(widget->metaObject()->className())
                                          : named->objectName();
    if (order.isEmpty() || order.back() != name) order.push_back(name);
  } while (widget != &window);
  return order;
}

// What part of a browser the window shows: clipped by its box and by the
// window, less what later controls in the same box cover. In the window's
// coordinates.
QRect VisibleInWindow(QWidget& browser) {
  QRegion visible(InWindow(browser));
  for (QWidget* parent = browser.parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
    visible &= InWindow(*parent);
    if (parent->isWindow()) break;
  }
  const QObjectList siblings = browser.parentWidget()->children();
  for (qsizetype i = siblings.indexOf(&browser) + 1; i < siblings.size(); ++i) {
    if (auto* above = qobject_cast<QWidget*>(siblings[i])) visible -= InWindow(*above);
  }
  return visible.boundingRect();
}

// The value of a script run in the page; nothing if it never answers.
std::optional<QVariant> RunScript(QWebEngineView& view, const QString& script) {
  auto result = std::make_shared<std::optional<QVariant>>();
  view.page()->runJavaScript(script, [result](const QVariant& value) { *result = value; });
  (void)QTest::qWaitFor([&] { return result->has_value(); }, 60000);
  return *result;
}

}  // namespace

class FormLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    program_.emplace();
    program_->Make();
  }
  void cleanup() { program_.reset(); }

  void windowSettingsAsDescribed_data() {
    QTest::addColumn<QString>("window");
    for (const Window& window : kWindows) QTest::newRow(window.name) << window.name;
  }
  void windowSettingsAsDescribed() {
    QFETCH(QString, window);
    const umbra::ui::FormDescription& form = FormNamed(window);
    QWidget& shown = WindowNamed(window);
    QCOMPARE(shown.objectName(), window);
    QCOMPARE(shown.windowTitle(), QString::fromUtf8(form.caption));
    QCOMPARE(shown.pos(), QPoint(form.left, form.top));
    QCOMPARE(shown.size(), QSize(form.clientWidth, form.clientHeight));
    QCOMPARE(shown.font().family(), QString::fromUtf8(form.font.family));
    QCOMPARE(shown.font().pixelSize(), form.font.pixelSize);
    QVERIFY(!shown.isVisible());
    const Qt::WindowFlags flags = shown.windowFlags();
    switch (form.frame) {
      case umbra::ui::WindowFrame::Resizable:
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::FramelessWindowHint));
        break;
      case umbra::ui::WindowFrame::None:
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        break;
      case umbra::ui::WindowFrame::FixedDialog:
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        break;
    }
  }

  void mainWindowCarriesTheProgramsIcon() {
    const QList<QSize> iconSizes = program_->Form1().windowIcon().availableSizes();
    for (const int size : {16, 24, 32, 48}) QVERIFY(iconSizes.contains(QSize(size, size)));
  }

  void webClientWindowOpensMaximisedWithoutAnIcon() {
    umbra::ui::TForm4& form = program_->Windows().Form4();
    const umbra::ui::FormDescription& description = umbra::ui::WebClientWindowForm();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // It opens maximised; the browser fills whatever size it has.
    auto* browser = Find<QWebEngineView>(form, "WebBrowser1");
    QCOMPARE(browser->geometry(), form.rect());
    // No icon of its own: an empty one, not the program's.
    QVERIFY(form.windowIcon().cacheKey() != QApplication::windowIcon().cacheKey());
    QCOMPARE(form.windowIcon().pixmap(16).toImage().pixelColor(8, 8).alpha(), 0);
    // Restored, it has its described size at its described place.
    form.showNormal();
    QTRY_COMPARE(form.size(), QSize(description.clientWidth, description.clientHeight));
    QCOMPARE(form.pos(), QPoint(description.left, description.top));
  }

  // "宋体" is a Ming face: one stands in for it where one is installed.
  void gradientButtonsUseAMingFace() {
    const QString face = QFontInfo(Find<QWidget>(program_->Form1(), "XPButton1")->font()).family();
    if (!QFontDatabase::families().contains(QStringLiteral("AR PL UMing CN"))) {
      QSKIP("no Ming face is installed (fonts-arphic-uming)");
    }
    QCOMPARE(face, QStringLiteral("AR PL UMing CN"));
  }

  void everyControlAsDescribed_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    for (const Window& window : kWindows) {
      for (const umbra::ui::ControlDescription& control : window.form.controls) {
        QTest::addRow("%s.%s", window.name, control.name) << window.name << control.name;
      }
    }
  }
  void everyControlAsDescribed() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    const umbra::ui::ControlDescription& described = ControlNamed(FormNamed(window), control);
    QWidget& form = WindowNamed(window);
    auto* widget = Find<QWidget>(form, described.name);
    QVERIFY2(IsOfKind(*widget, described.kind), widget->metaObject()->className());
    QWidget* parent = widget->parentWidget();
    QCOMPARE(parent, described.parent == nullptr ? &form : Find<QWidget>(form, described.parent));
    if (described.align == umbra::ui::Align::Client) {
      // Once the parent's layout has placed it.
      QVERIFY(parent->layout() != nullptr);
      parent->layout()->activate();
      QCOMPARE(widget->geometry(), parent->contentsRect());
    } else {
      QCOMPARE(widget->geometry(), QRect(described.left, described.top, described.width, described.height));
    }
    if (HasFixedCaption(described.kind)) QCOMPARE(CaptionOf(*widget), QString::fromUtf8(described.caption));
    QCOMPARE(widget->isEnabled(), described.enabled);
    // Its own font where it names one, else its parent's.
    const QFont expected = described.font != nullptr ? umbra::ui::MakeFont(*described.font) : parent->font();
    QCOMPARE(widget->font().family(), expected.family());
    QCOMPARE(widget->font().pixelSize(), expected.pixelSize());
    QCOMPARE(widget->font().bold(), expected.bold());
    const bool red = described.font != nullptr && described.font->color == umbra::ui::TextColor::Red;
    // The colours of an enabled control: a disabled one is drawn grey.
    QCOMPARE(widget->palette().color(QPalette::Active, QPalette::WindowText),
             red ? QColor(Qt::red) : parent->palette().color(QPalette::Active, QPalette::WindowText));
  }

  // Where the program shows each window, at this run's scale: every control
  // the user reads or works lies inside its parent, inside the window and
  // on the screen, its caption fits it, and nothing lies over it.
  void everyControlInSightAndClearOfTheOthers_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << "Form1";
    QTest::newRow("notice window") << "Form3";
  }
  void everyControlInSightAndClearOfTheOthers() {
    QFETCH(QString, window);
    const umbra::ui::FormDescription& form = FormNamed(window);
    QWidget& shown = WindowNamed(window);
    // The main window is moved onto the screen as the program moves it; the
    // notice window opens where it is described.
    if (window == "Form1") umbra::ui::PlaceWholeOnScreen(shown);
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    const QRect screen = shown.screen()->availableGeometry();
    const QString scale = QStringLiteral(" at scale %1").arg(shown.devicePixelRatio());

    std::vector<const umbra::ui::ControlDescription*> working;
    for (const umbra::ui::ControlDescription& control : form.controls) {
      if (!IsWorkingControl(control.kind)) continue;
      working.push_back(&control);
      QWidget& widget = *Find<QWidget>(shown, control.name);
      const QRect needed = NeededInWindow(widget);
      const QRect parent = widget.parentWidget() == &shown ? shown.rect() : InWindow(*widget.parentWidget());
      QVERIFY2(parent.contains(InWindow(widget)) && shown.rect().contains(InWindow(widget)),
               qPrintable(QStringLiteral("%1 at %2 in a parent at %3").arg(control.name, Text(InWindow(widget)), Text(parent))));
      QVERIFY2(InWindow(widget).contains(needed),
               qPrintable(QStringLiteral("%1: its text needs %2, it has %3").arg(control.name, Text(needed), Text(InWindow(widget))) + scale));
      const QRect onScreen = needed.translated(shown.mapToGlobal(QPoint(0, 0)));
      QVERIFY2(screen.contains(onScreen),
               qPrintable(QStringLiteral("%1 at %2 on a screen of %3").arg(control.name, Text(onScreen), Text(screen)) + scale));
      if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
        const int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width();
        QVERIFY2(textWidth + iconWidth <= button->width(),
                 qPrintable(QStringLiteral("%1: its caption needs %2 px, it is %3 wide").arg(control.name).arg(textWidth).arg(button->width()) + scale));
      }
      // A sibling made later lies above it: none may cover it.
      bool later = false;
      for (const umbra::ui::ControlDescription& other : form.controls) {
        if (&other == &control) {
          later = true;
          continue;
        }
        if (!later || Find<QWidget>(shown, other.name)->parentWidget() != widget.parentWidget()) continue;
        QVERIFY2(!InWindow(*Find<QWidget>(shown, other.name)).intersects(needed),
                 qPrintable(QStringLiteral("%1 lies over %2").arg(other.name, control.name) + scale));
      }
    }
    // No two of them share a pixel, wherever they are.
    for (std::size_t i = 0; i < working.size(); ++i) {
      for (std::size_t j = i + 1; j < working.size(); ++j) {
        const QRect first = NeededInWindow(*Find<QWidget>(shown, working[i]->name));
        const QRect second = NeededInWindow(*Find<QWidget>(shown, working[j]->name));
        QVERIFY2(!first.intersects(second),
                 qPrintable(QStringLiteral("%1 at %2 and %3 at %4 overlap").arg(working[i]->name, Text(first), working[j]->name, Text(second)) + scale));
      }
    }
  }

  // The event log shows a change line of a ten-digit number whole, the
  // date-time text as the Chinese regional format writes it.
  void eventLogShowsAChangeLineOfATenDigitNumberWhole_data() {
    QTest::addColumn<QString>("line");
    QTest::newRow("gone invisible") << QStringLiteral("2026/12/11 07:17:17-----1234567890隐身中!");
    QTest::newRow("come online") << QStringLiteral("2026/12/11 07:17:17-----1234567890上线了!!!");
  }
  void eventLogShowsAChangeLineOfATenDigitNumberWhole() {
    QFETCH(QString, line);
    umbra::ui::TForm1& form = program_->Form1();
    auto* log = Find<umbra::ui::TListBox>(form, "ListBox3");
    const QString face = QFontInfo(log->font()).family();
    if (face == QStringLiteral("DejaVu Sans")) QSKIP("no face with narrow digits is installed");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    log->AppendAndSelect(line, line.toUtf8());
    QVERIFY(umbra::test::PostedWorkDone());
    QVERIFY2(!log->horizontalScrollBar()->isVisible(),
             qPrintable(QStringLiteral("%1: %2 px in a %3 px list")
                            .arg(face)
                            .arg(log->fontMetrics().horizontalAdvance(line))
                            .arg(log->viewport()->width())));
  }

  void refreshBoxIsEditableAndKeepsWhatIsTyped() {
    auto* jiange = Find<QComboBox>(program_->Form1(), "jiange");
    QVERIFY(jiange->isEditable());
    QCOMPARE(jiange->insertPolicy(), QComboBox::NoInsert);
    jiange->lineEdit()->clear();
    QTest::keyClicks(jiange->lineEdit(), "1");
    QTest::keyClick(jiange->lineEdit(), Qt::Key_Return);
    QCOMPARE(jiange->currentText(), QStringLiteral("1"));
    QCOMPARE(jiange->count(), 5);
  }

  void pictureButtonsCarryTheirPictures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("BitBtn1, the girl") << "BitBtn1" << QSize(37, 41);
    QTest::newRow("BitBtn2, the penguin") << "BitBtn2" << QSize(39, 41);
  }
  void pictureButtonsCarryTheirPictures() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    auto* button = Find<umbra::ui::TBitBtn>(program_->Form1(), name.toUtf8().constData());
    QCOMPARE(button->Glyph().size(), size);
    QCOMPARE(button->Glyph().depth(), 24);
    QCOMPARE(button->iconSize(), size);
    QVERIFY(!button->icon().isNull());
  }

  // Tab visits every control of the window that takes the focus, in the
  // order the description gives, and the description's order names every
  // one of them. Group boxes take no focus: Tab passes from the control
  // before them straight to the controls inside. A browser takes it once
  // its page has been made, with the focus widget the page brings.
  void tabOrder_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << "Form1";
    QTest::newRow("notice window") << "Form3";
  }
  void tabOrder() {
    QFETCH(QString, window);
    const umbra::ui::FormDescription& form = FormNamed(window);
    QWidget& shown = WindowNamed(window);
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    QStringList described;
    for (const char* name : form.tabOrder) described.push_back(QString::fromUtf8(name));
    for (const umbra::ui::ControlDescription& control : form.controls) {
      QVERIFY2(described.contains(QString::fromUtf8(control.name)) || !TakesFocus(*Find<QWidget>(shown, control.name)),
               qPrintable(QStringLiteral("%1 takes the focus and has no place in the tab order").arg(control.name)));
    }
    // The browsers' pages come in their own time, each with the focus
    // widget it brings.
    QVERIFY(WaitForPages(shown));
    QStringList expected = described;
    expected.removeIf([&](const QString& name) { return !TakesFocus(*Find<QWidget>(shown, name.toUtf8().constData())); });
    QCOMPARE(ChainFrom(shown, expected.front()), expected);
  }

  void browsersShowTheirCutOut_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("browser");
    QTest::addColumn<QRect>("inWindow");
    QTest::addColumn<QRect>("ofPage");
    QTest::newRow("banner") << "Form1" << "WebBrowser2" << QRect(0, 0, 513, 105)
                            << QRect(136, 136, 513, 105);
    QTest::newRow("right-hand page") << "Form1" << "WebBrowser1" << QRect(512, 0, 297, 248)
                                     << QRect(80, 120, 297, 248);
    QTest::newRow("lookup page") << "Form1" << "WebBrowser3" << QRect(512, 248, 297, 209)
                                 << QRect(0, 0, 297, 209);
    QTest::newRow("outside the client area") << "Form1" << "WebBrowser4" << QRect() << QRect();
    QTest::newRow("notice") << "Form3" << "WebBrowser1" << QRect(0, 0, 587, 113)
                            << QRect(400, 136, 587, 113);
  }
  void browsersShowTheirCutOut() {
    QFETCH(QString, window);
    QFETCH(QString, browser);
    QFETCH(QRect, inWindow);
    QFETCH(QRect, ofPage);
    QWidget& form = WindowNamed(window);
    auto* view = Find<QWebEngineView>(form, browser.toUtf8().constData());
    const QRect visible = VisibleInWindow(*view);
    QCOMPARE(visible, inWindow);
    if (visible.isEmpty()) return;
    QCOMPARE(visible.translated(-view->mapTo(&form, QPoint(0, 0))), ofPage);
  }

  // The advertising page comes from the program itself, and each cut-out
  // shows exactly one of its panels, whole.
  void advertPanelFillsEachCutOut_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("browser");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QRect>("ofPage");
    QTest::newRow("banner") << "Form1" << "WebBrowser2" << "banner" << QRect(136, 136, 513, 105);
    QTest::newRow("notice") << "Form3" << "WebBrowser1" << "notice" << QRect(400, 136, 587, 113);
  }
  void advertPanelFillsEachCutOut() {
    QFETCH(QString, window);
    QFETCH(QString, browser);
    QFETCH(QString, panel);
    QFETCH(QRect, ofPage);
    QWidget& form = WindowNamed(window);
    auto* view = Find<QWebEngineView>(form, browser.toUtf8().constData());
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    QVERIFY(loaded.wait(60000));
    QCOMPARE(loaded.front().front().toBool(), true);
    QCOMPARE(view->url(), QUrl("qrc:/umbrascope/advert.html"));

    // Which panel is at the middle of the cut-out, and where it lies.
    const QPoint middle = ofPage.center();
    const std::optional<QVariant> answer =
        RunScript(*view, QStringLiteral("(() => {"
                                        "  const p = document.elementFromPoint(%1, %2).closest('.panel');"
                                        "  const r = p.getBoundingClientRect();"
                                        "  return [p.id, r.left, r.top, r.width, r.height,"
                                        "          p.scrollWidth <= p.clientWidth && p.scrollHeight <= p.clientHeight];"
                                        "})()")
                                 .arg(middle.x())
                                 .arg(middle.y()));
    QVERIFY(answer.has_value());
    const QVariantList found = answer->toList();
    QCOMPARE(found.size(), 6);
    QCOMPARE(found[0].toString(), panel);
    QCOMPARE(QRect(found[1].toInt(), found[2].toInt(), found[3].toInt(), found[4].toInt()), ofPage);
    QVERIFY2(found[5].toBool(), "the panel's text runs over its edge");
  }

 private:
  QWidget& WindowNamed(const QString& name) {
    if (name == "Form1") return program_->Form1();
    if (name == "Form3") return program_->Windows().Form3();
    return program_->Windows().Form4();
  }

  // A control takes the focus from Tab itself or through the focus widget
  // its page brought.
  static bool TakesFocus(QWidget& control) {
    QWidget* taker = control.focusProxy() != nullptr ? control.focusProxy() : &control;
    return (taker->focusPolicy() & Qt::TabFocus) != 0;
  }

  // The focus chain read from `first` on, as a ring.
  static QStringList ChainFrom(QWidget& window, const QString& first) {
    QStringList chain = FocusChain(window);
    const qsizetype at = chain.indexOf(first);
    return at < 0 ? chain : chain.mid(at) + chain.mid(0, at);
  }

  // Until every browser of the window that was given a page has made it,
  // and the window has put the focus widgets the pages brought in their
  // places.
  static bool WaitForPages(QWidget& window) {
    for (QWebEngineView* browser : window.findChildren<QWebEngineView*>()) {
      if (browser->url().isEmpty()) continue;
      if (!QTest::qWaitFor([browser] { return browser->focusProxy() != nullptr; }, 60000)) {
        qWarning("%s made no page for %s", qPrintable(browser->objectName()), qPrintable(browser->url().toString()));
        return false;
      }
    }
    return umbra::test::PostedWorkDone();
  }

  std::optional<umbra::test::WindowFixture> program_;
};

UMBRASCOPE_GUI_TEST_MAIN(FormLayoutTest)
#include "form_layout_test.moc"
