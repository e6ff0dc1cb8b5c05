#include "app/updatersignature.h"

#include <gtest/gtest.h>
#include <sodium.h>

using App::UpdaterSignature;

namespace {

struct Keys
{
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
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(data.constData()),
                             quint64(data.size()),
                             reinterpret_cast<const unsigned char *>(secretKey.constData()));
        return signature;
    }
};

// A binary file, NUL byte included.
const QByteArray Updater = QByteArray("MZ\x90", 3) + QByteArray(1, '\0') + "güncelleyici";

enum class Tamper { None, File, SignatureBits, Truncated, OtherKey, KeyNotBase64, NoKey };

struct SignatureCase
{
    const char *name;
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
    void SetUp() override { ASSERT_GE(sodium_init(), 0); }
};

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
        file[3] = 'X';
        break;
    case Tamper::SignatureBits:
        signature[10] = char(signature[10] ^ 0x01);
        break;
    case Tamper::Truncated:
        signature.chop(1);
        break;
    case Tamper::OtherKey:
        publicKey = Keys().publicKeyText();
        break;
    case Tamper::KeyNotBase64:
        publicKey = QStringLiteral("bu bir anahtar değil");
        break;
    case Tamper::NoKey:
        publicKey.clear();
        break;
    }
    if (c.base64Signature)
        signature = signature.toBase64() + "\n";

    EXPECT_EQ(UpdaterSignature::verify(file, signature, publicKey), c.verified);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdaterSignatureCheck,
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

} // namespace
