#include "catalogue/advertisementpictures.h"
#include "catalogue/searchform.h"

#include "data/sharedstatements.h"
#include "data/workerread.h"
#include "devdb/devdbfixture.h"
#include "support/scripteddialogs.h"
#include "widgets/picturetransition.h"

#include <QTest>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Catalogue::AdvertisementPictures;

namespace {

QList<AdvertisementPictures::Advertisement> ads(int count)
{
    QList<AdvertisementPictures::Advertisement> list;
    for (int i = 1; i <= count; ++i)
        list << AdvertisementPictures::Advertisement{i, 100 + i, {}};
    return list;
}

struct RotationCase
{
    const char *name;
    int count;
    QList<int> shown;   // the ID on show after loading, then after each step
};

class Rotation : public ::testing::TestWithParam<RotationCase>
{};

TEST_P(Rotation, FollowsTheStepsOrder)
{
    AdvertisementPictures pictures;
    EXPECT_FALSE(pictures.current());
    pictures.load(ads(GetParam().count));
    QList<int> shown;
    for (int i = 0; i < GetParam().shown.size(); ++i) {
        if (i > 0)
            pictures.step();
        shown << (pictures.current() ? pictures.current()->id : 0);
    }
    EXPECT_EQ(shown, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, Rotation,
    ::testing::Values(
        // The step after the last one only finds the end: the last stays two periods.
        RotationCase{"three", 3, {1, 2, 3, 3, 1, 2, 3, 3, 1}},
        RotationCase{"one", 1, {1, 1, 1, 1}},
        RotationCase{"none", 0, {0, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

class AdvertisementsOnErp : public DevDbTest::SmallErp
{
protected:
    void SetUp() override
    {
        SmallErp::SetUp();
        if (HasFatalFailure())
            return;
        logInDemoDealer();
    }

    ScriptedDialogs m_dialogs;
};

TEST_F(AdvertisementsOnErp, TheWorkerReadsEveryPictureOnAConnectionOfItsOwn)
{
    const Data::WorkerConnection connection(m_dm);
    QList<AdvertisementPictures::Advertisement> read;
    QString error;
    const bool ok = QtConcurrent::run([&] { return AdvertisementPictures::read(connection, read, error); }).result();
    ASSERT_TRUE(ok) << error.toStdString();
    ASSERT_EQ(read.size(), scalar(u"SELECT COUNT(*) FROM REKLAM_MEDIA"_s).toInt());
    ASSERT_FALSE(read.isEmpty());
    EXPECT_FALSE(read.constFirst().picture.isEmpty());
    EXPECT_TRUE(m_dm.isConnected());   // the window thread's connection is untouched
}

TEST_F(AdvertisementsOnErp, AClickOpensTheAdvertisedProductAndOnlyWhenItIsFound)
{
    Catalogue::TSearchForm form(m_dialogs, m_dm);
    QList<int> chosen;
    QList<int> opened;
    form.setAdvertisementChosen([&chosen](int id) { chosen << id; });
    form.setProductDetail([&opened](Catalogue::DetailOrigin origin, Data::Dataset &source) {
        EXPECT_EQ(origin, Catalogue::DetailOrigin::Advertisement);
        opened << source.fieldByName(u"ID"_s).toInt();
        return false;
    });
    form.advertisementClicked();   // nothing read yet: nothing happens
    EXPECT_TRUE(opened.isEmpty());

    form.startAdvertisementWorker();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.advertisements().isLoaded(); }, 10000));
    const AdvertisementPictures::Advertisement first = *form.advertisements().current();
    EXPECT_FALSE(form.advertisementArea()->picture().isNull());
    form.advertisementClicked();
    EXPECT_EQ(chosen, QList<int>{first.id});
    EXPECT_EQ(opened, QList<int>{first.productId});

    // A product the procedure does not return: nothing more happens.
    run(u"DELETE FROM STOK WHERE ID=:ID"_s, {{u"ID"_s, first.productId}});
    form.advertisementClicked();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(chosen.size(), 1);
    EXPECT_TRUE(m_dialogs.errors().isEmpty()) << qPrintable(m_dialogs.errors().join(u'\n'));
}

} // namespace
