#include "widgets/marquee.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#ifdef Q_OS_LINUX
#  include <fcntl.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using Widgets::Marquee;

namespace {

// The strip is held still: the cases step it themselves.
constexpr auto HeldStill = std::chrono::hours{1};
constexpr int StripWidth = 240;

#ifdef Q_OS_LINUX
// A named pipe whose opening is seen: a writer waits in open() until anybody opens the pipe to
// read, then writes a few bytes and closes it, so a reader is never left waiting.
class WatchedFile
{
public:
    explicit WatchedFile(const QString &path)
        : m_path(QFile::encodeName(path))
    {
        m_valid = ::mkfifo(m_path.constData(), 0600) == 0;
        if (!m_valid)
            return;
        m_writer = std::thread([this] {
            const int fd = ::open(m_path.constData(), O_WRONLY);
            if (fd < 0)
                return;
            if (!m_releasing)
                m_opened = true;
            const char bytes[] = "body { color: red }";
            [[maybe_unused]] const auto written = ::write(fd, bytes, sizeof bytes - 1);
            ::close(fd);
        });
    }
    ~WatchedFile()
    {
        if (!m_valid)
            return;
        // Opening the other end lets the waiting writer go.
        m_releasing = true;
        const int fd = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK);
        m_writer.join();
        if (fd >= 0)
            ::close(fd);
    }
    WatchedFile(const WatchedFile &) = delete;
    WatchedFile &operator=(const WatchedFile &) = delete;

    bool isValid() const { return m_valid; }
    bool wasOpened() const { return m_opened; }
    QString url() const { return u"file://"_s + QFile::decodeName(m_path); }

private:
    QByteArray m_path;
    bool m_valid = false;
    std::atomic<bool> m_releasing{false};
    std::atomic<bool> m_opened{false};
    std::thread m_writer;
};

// Resident memory of this process.
qint64 residentBytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // A /proc file has no size: it is read whole, not up to an end known beforehand.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// Pixels of the picture that are not the strip's background.
int inkPixels(const QImage &image, const QColor &background, const QRect &area)
{
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += image.pixelColor(x, y) != background;
    return ink;
}
#endif

class StripOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_strip.setStepInterval(std::chrono::duration_cast<std::chrono::milliseconds>(HeldStill));
        m_strip.resize(StripWidth, m_strip.sizeHint().height());
        m_strip.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_strip));
    }

    // Steps the strip as its timer does, letting each step reach the screen.
    void step(int steps)
    {
        for (int i = 0; i < steps; ++i) {
            m_strip.advance();
            QCoreApplication::processEvents();
        }
    }

    QImage painted() { return m_strip.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QColor background() const { return m_strip.palette().color(QPalette::Window); }
    int lineLimit() const
    {
        // A character at most twice the strip's own, and the room around the line.
        return 2 * QFontMetrics(m_strip.font()).height() + 2 * 3 + 2;
    }

    Marquee m_strip;
};

// --- announcement texts that must not reach files or memory ----------------------------------

// Watched through a named pipe and /proc: Linux only.
#ifdef Q_OS_LINUX
enum class Hostile {
    HugeImage,
    FileImage,
    LinkedStyleSheet,
    ImportedStyleSheet,
    BackgroundPicture,
    Megabyte
};

struct HostileCase
{
    const char *name;
    Hostile kind;
};

void PrintTo(const HostileCase &c, std::ostream *os)
{
    *os << c.name;
}

class HostileAnnouncement : public StripOnScreen, public ::testing::WithParamInterface<HostileCase>
{};

TEST_P(HostileAnnouncement, OpensNoFileHoldsLittleMemoryAndStillScrollsItsText)
{
    const HostileCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const WatchedFile file(dir.filePath(u"gizli.png"_s));
    ASSERT_TRUE(file.isValid());

    // Fonts and glyph caches of an ordinary text first, so only the hostile text is measured.
    m_strip.setText(u"<b>Duyuru</b>"_s);
    step(StripWidth / 2);
    painted();

    QString html;
    switch (c.kind) {
    case Hostile::HugeImage:
        html = u"<img width=\"20000\" height=\"20000\">KAMPANYA"_s;
        break;
    case Hostile::FileImage:
        html = u"<img src=\"%1\">KAMPANYA"_s.arg(file.url());
        break;
    case Hostile::LinkedStyleSheet:
        html = u"<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1\"></head>"
               "<body>KAMPANYA</body></html>"_s.arg(file.url());
        break;
    case Hostile::ImportedStyleSheet:
        html = u"<html><head><style>@import url(\"%1\");</style></head><body>KAMPANYA</body></html>"_s
                   .arg(file.url());
        break;
    case Hostile::BackgroundPicture:
        html = u"<body background=\"%1\"><p style=\"background-image: url('%1')\">KAMPANYA</p></body>"_s
                   .arg(file.url());
        break;
    case Hostile::Megabyte:
        html = u"KAMPANYA "_s;
        while (html.size() < 1024 * 1024)
            html += u"<b>yüzde yirmi</b> indirim <font color=\"red\">fren balatası</font> "_s;
        break;
    }

    const qint64 before = residentBytes();
    ASSERT_GT(before, 0);
    m_strip.setText(html);
    step(StripWidth / 2);
    const QImage picture = painted();
    const qint64 grown = residentBytes() - before;

    EXPECT_FALSE(file.wasOpened()) << "the announcement opened a local file";
    // A strip of 240 pixels needs well under a megabyte; the fault took gigabytes.
    EXPECT_LT(grown, 32 * 1024 * 1024) << "resident memory grew by " << grown << " bytes";
    EXPECT_EQ(m_strip.text(), html);
    EXPECT_LE(m_strip.minimumSizeHint().height(), lineLimit());
    EXPECT_LE(m_strip.accessibleName().size(), Marquee::MaxDrawnCharacters);
    EXPECT_TRUE(m_strip.accessibleName().startsWith(u"KAMPANYA"_s))
        << m_strip.accessibleName().left(40).toStdString();

    // Half way in, the text shows in the right half of the strip and not yet in the left.
    EXPECT_EQ(m_strip.offset(), StripWidth / 2);
    const int middle = picture.width() / 2;
    EXPECT_EQ(inkPixels(picture, background(), QRect(0, 0, middle - 1, picture.height())), 0);
    EXPECT_GT(inkPixels(picture,
                        background(),
                        QRect(middle, 0, picture.width() - middle, picture.height())),
              20);
}

INSTANTIATE_TEST_SUITE_P(
    Texts,
    HostileAnnouncement,
    ::testing::Values(HostileCase{"HugeImage", Hostile::HugeImage},
                      HostileCase{"ImageFromALocalFile", Hostile::FileImage},
                      HostileCase{"LinkedStyleSheet", Hostile::LinkedStyleSheet},
                      HostileCase{"ImportedStyleSheet", Hostile::ImportedStyleSheet},
                      HostileCase{"BackgroundPicture", Hostile::BackgroundPicture},
                      HostileCase{"OneMegabyte", Hostile::Megabyte}),
    [](const auto &info) { return std::string(info.param.name); });
#endif

// --- the distributor's styling ----------------------------------------------------------------

TEST_F(StripOnScreen, KeepsBoldColourAndFontSizeWithinTheStrip)
{
    const auto widthOf = [&](const QString &html) {
        m_strip.setText(html);
        return m_strip.textWidth();
    };
    const auto heightOf = [&](const QString &html) {
        m_strip.setText(html);
        return m_strip.minimumSizeHint().height();
    };
    const int plain = widthOf(u"KAMPANYA GÜNLERİ"_s);
    ASSERT_GT(plain, 0);
    EXPECT_GT(widthOf(u"<b>KAMPANYA GÜNLERİ</b>"_s), plain);
    EXPECT_GT(widthOf(u"<span style=\"font-size:20pt\">KAMPANYA GÜNLERİ</span>"_s), plain);
    EXPECT_GT(heightOf(u"<span style=\"font-size:20pt\">KAMPANYA GÜNLERİ</span>"_s),
              heightOf(u"KAMPANYA GÜNLERİ"_s));
    // A size beyond what a strip can show is brought down to it, never up to the window's height.
    EXPECT_LE(heightOf(u"<span style=\"font-size:400pt\">KAMPANYA</span>"_s), lineLimit());
    EXPECT_LE(heightOf(u"<span style=\"font-size:3000px\">KAMPANYA</span>"_s), lineLimit());
    EXPECT_LE(heightOf(u"<font size=\"7\">KAMPANYA</font>"_s), lineLimit());
    EXPECT_GT(widthOf(u"<font size=\"5\">KAMPANYA GÜNLERİ</font>"_s), plain);
    EXPECT_LE(heightOf(u"<p>bir</p><p>iki</p><p>üç</p><p>dört</p><p>beş</p>"_s), lineLimit());

    // The colour the distributor gave, drawn in the strip.
    m_strip.setText(u"<span style=\"color:#e00000\">KIRMIZI</span> <b>SİYAH</b>"_s);
    step(StripWidth - 10);
    const QImage picture = painted();
    int red = 0;
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            red += pixel.red() > 180 && pixel.green() < 80 && pixel.blue() < 80;
            dark += pixel.red() < 60 && pixel.green() < 60 && pixel.blue() < 60;
        }
    }
    EXPECT_GT(red, 30);
    EXPECT_GT(dark, 30);
}

// What a step paints next to the pixels it moves must be what a full paint shows at that point:
// the on-screen picture, step by step, across a text several strips long.
TEST_F(StripOnScreen, StepByStepPictureIsTheFullPictureAtEveryPoint)
{
    m_strip.setText(
        u"<b>Kampanya:</b> <span style=\"color:#c00000\">fren balatalarında yüzde yirmi</span> "
        "indirim, <span style=\"font-size:14pt\">yağ filtrelerinde</span> ikinci ürün bedava"_s);
    const int travel = m_strip.width() + m_strip.textWidth();
    ASSERT_GT(m_strip.textWidth(), 2 * StripWidth);
    QCoreApplication::processEvents();
    int compared = 0;
    for (int done = 0; done < travel + 5; done += 29) {
        step(29);
        const QImage onScreen = m_strip.screen()
                                    ->grabWindow(m_strip.winId(),
                                                 0,
                                                 0,
                                                 m_strip.width(),
                                                 m_strip.height())
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(onScreen.size(), painted().size());
        EXPECT_EQ(onScreen, painted()) << "at offset " << m_strip.offset();
        ++compared;
    }
    EXPECT_GT(compared, 20);
    // Gone at the left, in again at the right.
    EXPECT_LT(m_strip.offset(), 30);
}

} // namespace
