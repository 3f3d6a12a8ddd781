// Error objects and the calling thread's error object.
#include "com/error_info.h"

#include <gtest/gtest.h>

#include <thread>

#include "com/activation.h"
#include "com/com_ptr.h"

namespace {

constexpr IID kSomeInterface = {0x5C1A0300, 0x3F2E, 0x4B7D, {0x9A, 0x10, 0x6E, 0x21, 0x44, 0x0B, 0x7C, 0x30}};

standin::ComPtr<IErrorInfo> make_error(const char16_t* description) {
  standin::ComPtr<ICreateErrorInfo> create;
  EXPECT_EQ(CreateErrorInfo(create.put()), S_OK);
  create->SetGUID(kSomeInterface);
  create->SetSource(const_cast<LPOLESTR>(u"Vendor.Object"));
  create->SetDescription(const_cast<LPOLESTR>(description));
  create->SetHelpFile(const_cast<LPOLESTR>(u"vendor.hlp"));
  create->SetHelpContext(42);
  standin::ComPtr<IErrorInfo> info;
  EXPECT_EQ(create.As(IID_IErrorInfo, info), S_OK);
  return info;
}

TEST(ErrorInfo, CarriesWhatItsCreatorSet) {
  standin::ComPtr<IErrorInfo> info = make_error(u"No such layer");
  GUID guid{};
  ASSERT_EQ(info->GetGUID(&guid), S_OK);
  EXPECT_TRUE(guid == kSomeInterface);
  standin::UniqueBstr text;
  ASSERT_EQ(info->GetSource(text.put()), S_OK);
  EXPECT_EQ(text.view(), u"Vendor.Object");
  ASSERT_EQ(info->GetDescription(text.put()), S_OK);
  EXPECT_EQ(text.view(), u"No such layer");
  ASSERT_EQ(info->GetHelpFile(text.put()), S_OK);
  EXPECT_EQ(text.view(), u"vendor.hlp");
  DWORD context = 0;
  ASSERT_EQ(info->GetHelpContext(&context), S_OK);
  EXPECT_EQ(context, 42u);

  // Both interfaces are one object.
  standin::ComPtr<IUnknown> a, b;
  standin::ComPtr<ICreateErrorInfo> create;
  ASSERT_EQ(info.As(IID_ICreateErrorInfo, create), S_OK);
  ASSERT_EQ(info.As(IID_IUnknown, a), S_OK);
  ASSERT_EQ(create.As(IID_IUnknown, b), S_OK);
  EXPECT_EQ(a.get(), b.get());
  // A string never set comes back null.
  ASSERT_EQ(create->SetSource(nullptr), S_OK);
  ASSERT_EQ(info->GetSource(text.put()), S_OK);
  EXPECT_EQ(text.get(), nullptr);
}

TEST(ErrorInfo, TheThreadsErrorObjectIsHandedOverOnce) {
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  const long before = standin::LiveComObjects();
  {
    standin::ComPtr<IErrorInfo> info = make_error(u"first");
    ASSERT_EQ(SetErrorInfo(0, info.get()), S_OK);
    ASSERT_EQ(SetErrorInfo(0, make_error(u"second").get()), S_OK);  // Replaces the first.
    standin::ComPtr<IErrorInfo> got;
    ASSERT_EQ(GetErrorInfo(0, got.put()), S_OK);
    standin::UniqueBstr text;
    got->GetDescription(text.put());
    EXPECT_EQ(text.view(), u"second");
    IErrorInfo* again = reinterpret_cast<IErrorInfo*>(0xdeadbeef);
    EXPECT_EQ(GetErrorInfo(0, &again), S_FALSE);
    EXPECT_EQ(again, nullptr);

    ASSERT_EQ(SetErrorInfo(0, info.get()), S_OK);
    ASSERT_EQ(SetErrorInfo(0, nullptr), S_OK);  // Clears it.
    EXPECT_EQ(GetErrorInfo(0, &again), S_FALSE);
    EXPECT_EQ(SetErrorInfo(1, info.get()), E_INVALIDARG);
    EXPECT_EQ(GetErrorInfo(1, &again), E_INVALIDARG);

    // Another thread has an error object of its own.
    ASSERT_EQ(SetErrorInfo(0, info.get()), S_OK);
    HRESULT elsewhere = E_FAIL;
    std::thread([&] {
      IErrorInfo* other = nullptr;
      elsewhere = GetErrorInfo(0, &other);
    }).join();
    EXPECT_EQ(elsewhere, S_FALSE);
  }
  // Leaving COM releases the error object the thread still had.
  EXPECT_EQ(standin::LiveComObjects(), before + 1);
  CoUninitialize();
  EXPECT_EQ(standin::LiveComObjects(), before);
}

}  // namespace
