/*
 * Checks signature and manifest verification with keys generated on the spot: a case signs its
 * data, may spoil one ingredient, and compares the verdict with the one in its table row. The
 * first suite covers signatures over the update file itself, the second signed manifests, and the
 * closing tests use manifests without signatures for size, hash, text format and version order.
 * All share one small binary sample, and manifestText builds the manifest text independently of
 * the class under test, so the two have to agree on the format. libsodium has to be initialised
 * before any key is made, which both fixtures do in SetUp.
 */
#include "app/updatersignature.h"

#include "common/buildconfig.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>
#include <sodium.h>

using namespace Qt::StringLiterals;
using App::UpdaterManifest;
using App::UpdaterSignature;

namespace {

// Each construction draws a new random key pair, so a plain Keys() serves wherever a case needs a
// valid key that does not match.
struct Keys
{
    // Both arrays get their full length here because crypto_sign_keypair writes through raw
    // pointers and cannot grow them.
    QByteArray publicKey{crypto_sign_PUBLICKEYBYTES, '\0'};
    QByteArray secretKey{crypto_sign_SECRETKEYBYTES, '\0'};

    Keys()
    {
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey.data()),
                            reinterpret_cast<unsigned char *>(secretKey.data()));
    }
    QString publicKeyText() const { return QString::fromLatin1(publicKey.toBase64()); }
    QByteArray sign(const QByteArray &data) const
    {
        // The signature is detached, so it holds only the fixed crypto_sign_BYTES (64) and not the
        // data. Because that length is fixed, the length output can be null.
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()),
                             nullptr,
                             reinterpret_cast<const unsigned char *>(data.constData()),
                             quint64(data.size()),
                             reinterpret_cast<const unsigned char *>(secretKey.constData()));
        return signature;
    }
};

// A binary file, NUL byte included.
const QByteArray Updater = QByteArray("MZ\x90", 3) + QByteArray(1, '\0') + "güncelleyici";

// None keeps the input genuine. File, SignatureBits and Truncated spoil what is checked, while the
// last three values replace the public key and leave file and signature as they were.
enum class Tamper { None, File, SignatureBits, Truncated, OtherKey, KeyNotBase64, NoKey };

struct SignatureCase
{
    const char *name;
    // True hands the signature over as Base64 text ending in a newline, false as the raw bytes;
    // verify has to take both forms.
    bool base64Signature;
    Tamper tamper;
    bool verified;
};

// Failure reports name the case, not its bytes.
void PrintTo(const SignatureCase &c, std::ostream *os)
{
    *os << c.name;
}

class UpdaterSignatureCheck : public ::testing::TestWithParam<SignatureCase>
{
protected:
    // sodium_init returns 0 the first time, 1 when it was already done and -1 on failure, so
    // repeating it before each case passes.
    void SetUp() override { ASSERT_GE(sodium_init(), 0); }
};

// The signature is made from the untouched file before the switch runs. Tampering first would sign
// the changed bytes and the case would wrongly verify.
TEST_P(UpdaterSignatureCheck, AcceptsOnlyTheSignatureOfThatFileByThatKey)
{
    const SignatureCase &c = GetParam();
    const Keys keys;
    QByteArray file = Updater;
    QByteArray signature = keys.sign(file);
    QString publicKey = keys.publicKeyText();

    switch (c.tamper) {
    case Tamper::None:
        break;
    case Tamper::File:
        // Index 3 is the NUL after the three header bytes. Overwriting it keeps the length, so the
        // change shows only if the bytes from the NUL onwards are covered too.
        file[3] = 'X';
        break;
    case Tamper::SignatureBits:
        // Flipping one bit keeps the length at 64, so a length check alone cannot reject this
        // signature.
        signature[10] = char(signature[10] ^ 0x01);
        break;
    case Tamper::Truncated:
        signature.chop(1);
        break;
    case Tamper::OtherKey:
        // The replacement is a well-formed key from another pair, so the refusal has to come from
        // the signature check and not from decoding the key.
        publicKey = Keys().publicKeyText();
        break;
    case Tamper::KeyNotBase64:
        // The spaces and the letter ğ are outside the Base64 alphabet, so this text cannot be a
        // key.
        publicKey = QStringLiteral("bu bir anahtar değil");
        break;
    case Tamper::NoKey:
        // An empty key has to count as a refusal; it must not switch the check off.
        publicKey.clear();
        break;
    }
    // Encoding comes after tampering so that truncation hits the raw bytes: 63 bytes still encode
    // to well-formed Base64, and only the decoded length gives them away.
    if (c.base64Signature)
        signature = signature.toBase64() + "\n";

    EXPECT_EQ(UpdaterSignature::verify(file, signature, publicKey), c.verified);
}

// Only the two rows with Tamper::None expect true, one for each signature form. Truncation is also
// tried in both forms, since each reaches the length check by a different route.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    UpdaterSignatureCheck,
    ::testing::Values(SignatureCase{"RawSignature", false, Tamper::None, true},
                      SignatureCase{"Base64Signature", true, Tamper::None, true},
                      SignatureCase{"FileChanged", false, Tamper::File, false},
                      SignatureCase{"SignatureChanged", false, Tamper::SignatureBits, false},
                      SignatureCase{"SignatureTruncated", false, Tamper::Truncated, false},
                      SignatureCase{"Base64SignatureTruncated", true, Tamper::Truncated, false},
                      SignatureCase{"AnotherKey", false, Tamper::OtherKey, false},
                      SignatureCase{"KeyNotBase64", false, Tamper::KeyNotBase64, false},
                      SignatureCase{"NoKeyInSettings", false, Tamper::NoKey, false}),
    [](const auto &info) { return std::string(info.param.name); });

// --- the signed manifest ----------------------------------------------------------------------

// The program these cases run in: 2.71. Versions are numbers: 2.8 is above 2.71, 2.700 below.
const QString Running = u"2.71"_s;

// toHex gives 64 lowercase digits, the form that manifest text is compared in.
QByteArray sha256Hex(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// The manifest as the update site's tool writes it, for the genuine updater unless told.
QByteArray manifestText(const QByteArray &version = "2.80",
                        const QByteArray &file = Updater,
                        const QByteArray &name = "Update.exe")
{
    // Size and hash come from the same file argument, so changing only the version or the name
    // leaves an otherwise consistent manifest. Values are inserted as given, which lets a case
    // plant a bad one such as 2.80-beta. Key order and the final newline matter, because a later
    // test compares this text exactly.
    return "file=" + name + "\nversion=" + version + "\nsize=" + QByteArray::number(file.size())
           + "\nsha256=" + sha256Hex(file) + "\n";
}

struct ManifestCase
{
    const char *name;
    QByteArray manifest; // what the site's tool signed
    QByteArray served;   // what the site serves as the manifest; empty: the signed text
    // True signs with a throwaway pair while the check still receives the public key of the
    // regular one.
    bool otherKey;
    UpdaterSignature::Check check;
};

void PrintTo(const ManifestCase &c, std::ostream *os)
{
    *os << c.name;
}

class UpdaterManifestCheck : public ::testing::TestWithParam<ManifestCase>
{
protected:
    void SetUp() override { ASSERT_GE(sodium_init(), 0); }
};

// The expected file name and the running version 2.71 are the same for all rows, so a row steers
// the verdict only through its manifest, the served text and the signing key.
TEST_P(UpdaterManifestCheck, AcceptsOnlyASignedManifestOfThisFileAtLeastAsNewAsTheProgram)
{
    const ManifestCase &c = GetParam();
    const Keys keys;
    // The signature covers the manifest field, not the served text. A row that fills both
    // therefore presents a text that differs from what was signed.
    const QByteArray signature = (c.otherKey ? Keys() : keys).sign(c.manifest);
    const QByteArray served = c.served.isEmpty() ? c.manifest : c.served;

    UpdaterManifest manifest;
    EXPECT_EQ(UpdaterSignature::checkManifest(served,
                                              signature.toBase64() + "\n",
                                              keys.publicKeyText(),
                                              u"Update.exe"_s,
                                              Running,
                                              &manifest),
              c.check);
    // The parsed fields are compared only for accepted manifests; what the output holds after a
    // refusal is left open here.
    if (c.check == UpdaterSignature::Check::Verified) {
        EXPECT_EQ(manifest.fileName, u"Update.exe"_s);
        EXPECT_EQ(manifest.size, Updater.size());
        EXPECT_EQ(manifest.sha256.toHex(), sha256Hex(Updater));
    }
}

using Check = UpdaterSignature::Check;

// VersionRaisedAfterSigning signs 2.70 but serves 2.80, so the signature has to fail although the
// version alone would pass. VersionTwice is properly signed, yet has to be refused rather than
// settled in favour of either value. ShortHash keeps 62 of 64 digits, which is 31 bytes instead of
// 32. An unknown key is tolerated, so later tools can add lines without breaking clients already
// in use.
INSTANTIATE_TEST_SUITE_P(
    Manifests,
    UpdaterManifestCheck,
    ::testing::Values(
        ManifestCase{"Newer", manifestText("2.80"), {}, false, Check::Verified},
        ManifestCase{"SameVersionAsTheProgram", manifestText("2.71"), {}, false, Check::Verified},
        ManifestCase{"OneDecimalPlaceAbove", manifestText("2.8"), {}, false, Check::Verified},
        ManifestCase{"CarriageReturns",
                     manifestText("2.80").replace("\n", "\r\n"),
                     {},
                     false,
                     Check::Verified},
        ManifestCase{"UnknownKeyOfALaterTool",
                     manifestText("2.80") + "channel=kararli\n",
                     {},
                     false,
                     Check::Verified},
        // The roll-back: a genuine, signed manifest of an earlier release.
        ManifestCase{"OlderSigned", manifestText("2.70"), {}, false, Check::OlderVersion},
        ManifestCase{"OlderWithMoreDecimalPlaces",
                     manifestText("2.700"),
                     {},
                     false,
                     Check::OlderVersion},
        ManifestCase{"OlderMajor", manifestText("1.99"), {}, false, Check::OlderVersion},
        ManifestCase{"VersionRaisedAfterSigning",
                     manifestText("2.70"),
                     manifestText("2.80"),
                     false,
                     Check::BadSignature},
        ManifestCase{"AnotherKey", manifestText("2.80"), {}, true, Check::BadSignature},
        // The old scheme's signature, over the updater's bytes, signs no manifest.
        ManifestCase{"SignatureOfTheFileItself",
                     Updater,
                     manifestText("2.80"),
                     false,
                     Check::BadSignature},
        ManifestCase{"AnotherFile",
                     manifestText("2.80", Updater, "Kurulum.exe"),
                     {},
                     false,
                     Check::OtherFile},
        ManifestCase{"NoHash",
                     "file=Update.exe\nversion=2.80\nsize=17\n",
                     {},
                     false,
                     Check::Malformed},
        ManifestCase{"VersionTwice",
                     manifestText("2.70") + "version=2.80\n",
                     {},
                     false,
                     Check::Malformed},
        ManifestCase{"VersionNotANumber", manifestText("2.80-beta"), {}, false, Check::Malformed},
        ManifestCase{"SizeNotANumber",
                     manifestText("2.80").replace("size=", "size=x"),
                     {},
                     false,
                     Check::Malformed},
        ManifestCase{"ShortHash",
                     manifestText("2.80").replace(sha256Hex(Updater), sha256Hex(Updater).left(62)),
                     {},
                     false,
                     Check::Malformed}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UpdaterManifestFile, OnlyTheDescribedBytesPass)
{
    const UpdaterManifest manifest = *UpdaterManifest::parse(manifestText());
    QByteArray sameSizeOtherByte = Updater;
    // Changing one bit while keeping the size gets this copy past the size comparison, so only the
    // hash can tell it apart.
    sameSizeOtherByte[5] = char(sameSizeOtherByte[5] ^ 0x20);

    EXPECT_EQ(UpdaterSignature::checkFile(manifest, Updater), Check::Verified);
    // A longer, shorter or empty file differs in hash as well, but the verdict has to name the
    // size. Callers can thus tell a wrong length from altered content.
    EXPECT_EQ(UpdaterSignature::checkFile(manifest, Updater + "!"), Check::SizeDiffers);
    EXPECT_EQ(UpdaterSignature::checkFile(manifest, Updater.chopped(1)), Check::SizeDiffers);
    EXPECT_EQ(UpdaterSignature::checkFile(manifest, sameSizeOtherByte), Check::HashDiffers);
    EXPECT_EQ(UpdaterSignature::checkFile(manifest, QByteArray()), Check::SizeDiffers);
}

// What the update site's tool writes is what the client reads, byte for byte.
TEST(UpdaterManifestFile, TextOfAManifestIsTheSiteToolsFormat)
{
    const UpdaterManifest manifest = UpdaterManifest::of(u"Update.exe"_s, u"2.80"_s, Updater);
    EXPECT_EQ(manifest.text(), manifestText("2.80"));
    // Reading the text back and writing it again has to give the same bytes, so parse loses
    // nothing that text() writes.
    const std::optional<UpdaterManifest> read = UpdaterManifest::parse(manifest.text());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->text(), manifest.text());
}

// The program compares against the version the build gives it; the major part counts first.
TEST(UpdaterManifestFile, BuildVersionIsAVersionTheCheckReads)
{
    const QString build = QString::fromLatin1(Common::Build::VersionText);
    // Comparing the build version with itself gives 0 only if it can be parsed; an unreadable
    // version would give an empty optional, which never equals 0.
    EXPECT_EQ(UpdaterSignature::compareVersions(build, build), 0);
    // As plain text "10.0" would sort before "9.99", so the major parts have to be compared as
    // numbers.
    EXPECT_EQ(UpdaterSignature::compareVersions(u"10.0"_s, u"9.99"_s), 1);
    // The build version was just shown to be readable, so the missing result comes from "2", which
    // has no decimal part.
    EXPECT_FALSE(UpdaterSignature::compareVersions(u"2"_s, build).has_value());
}

} // namespace
