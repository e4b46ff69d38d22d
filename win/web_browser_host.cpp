#include "win/web_browser_host.h"

#include <exdisp.h>
#include <ole2.h>

#include <stdexcept>

#include "base/wide_text_win.h"
#include "win/wide_text.h"

namespace umbra::win {
namespace {

std::wstring SystemText(HRESULT result) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                          FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, static_cast<DWORD>(result), 0, reinterpret_cast<wchar_t*>(&text),
                                      0, nullptr);
  std::wstring message = length > 0 ? std::wstring(text, length) : std::wstring();
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ')) {
    message.pop_back();
  }
  if (message.empty()) {
    wchar_t code[32];
    wsprintfW(code, L"0x%08lX", static_cast<unsigned long>(result));
    message = code;
  }
  return message;
}

}  // namespace

// The container side of the control: the few calls an in-place control
// makes on its site and frame. The host owns it; the control's references
// do not count.
class WebBrowserHost::Site final : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame {
 public:
  explicit Site(HWND area) : area_(area) {}
  ~Site() {
    if (browser_ != nullptr) browser_->Release();
    if (object_ != nullptr) {
      object_->Close(OLECLOSE_NOSAVE);
      object_->SetClientSite(nullptr);
      object_->Release();
    }
  }

  HRESULT Make() {
    HRESULT result = CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
                                      IID_IOleObject, reinterpret_cast<void**>(&object_));
    if (FAILED(result)) return result;
    result = object_->SetClientSite(this);
    if (FAILED(result)) return result;
    RECT rect;
    GetClientRect(area_, &rect);
    result = object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, area_, &rect);
    if (FAILED(result)) return result;
    result = object_->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser_));
    if (FAILED(result)) return result;
    // No script error boxes: the pages are not ours.
    browser_->put_Silent(VARIANT_TRUE);
    return S_OK;
  }

  IWebBrowser2* Browser() const { return browser_; }

  void Fit() {
    IOleInPlaceObject* inPlace = nullptr;
    if (object_ == nullptr ||
        FAILED(object_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
      return;
    }
    RECT rect;
    GetClientRect(area_, &rect);
    inPlace->SetObjectRects(&rect, &rect);
    inPlace->Release();
  }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (id == IID_IUnknown || id == IID_IOleClientSite) {
      *out = static_cast<IOleClientSite*>(this);
    } else if (id == IID_IOleInPlaceSite || id == IID_IOleWindow) {
      *out = static_cast<IOleInPlaceSite*>(this);
    } else if (id == IID_IOleInPlaceFrame || id == IID_IOleInPlaceUIWindow) {
      *out = static_cast<IOleInPlaceFrame*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  // IOleClientSite
  HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override {
    *container = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow, for the site and the frame alike
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    *window = area_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IOleInPlaceSite
  HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                             LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
    *frame = this;
    *document = nullptr;
    GetClientRect(area_, position);
    GetClientRect(area_, clip);
    info->fMDIApp = FALSE;
    info->hwndFrame = GetAncestor(area_, GA_ROOT);
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

  // IOleInPlaceUIWindow, IOleInPlaceFrame: no menus, tools or status line.
  HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
  HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
  HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

 private:
  HWND area_;
  IOleObject* object_ = nullptr;
  IWebBrowser2* browser_ = nullptr;
};

WebBrowserHost::WebBrowserHost(HWND area) : area_(area) {}

WebBrowserHost::~WebBrowserHost() = default;

bool WebBrowserHost::MakeControl() {
  if (tried_) return site_ != nullptr;
  tried_ = true;
  auto site = std::make_unique<Site>(area_);
  const HRESULT result = site->Make();
  if (FAILED(result)) {
    failure_ = L"此处的网页无法显示：系统的网页浏览控件无法创建（" + SystemText(result) + L"）";
    InvalidateRect(area_, nullptr, TRUE);
    return false;
  }
  site_ = std::move(site);
  return true;
}

void WebBrowserHost::Navigate(const std::wstring& address) {
  if (!MakeControl()) return;
  VARIANT empty;
  VariantInit(&empty);
  BSTR url = SysAllocStringLen(address.data(), static_cast<UINT>(address.size()));
  const HRESULT result = site_->Browser()->Navigate(url, &empty, &empty, &empty, &empty);
  SysFreeString(url);
  if (FAILED(result)) throw std::runtime_error(os::WideToUtf8(SystemText(result)));
}

void WebBrowserHost::Fit() {
  if (site_) site_->Fit();
}

void WebBrowserHost::Paint(HDC dc, const RECT& client) const {
  if (failure_.empty()) return;
  RECT text = client;
  InflateRect(&text, -8, -8);
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, failure_.c_str(), static_cast<int>(failure_.size()), &text, DT_WORDBREAK | DT_NOPREFIX);
}

}  // namespace umbra::win
