#pragma once
// The game-server client, a component of the main scene. Game requests are
// flat JSON texts enciphered with the cipher key, posted to the server's
// base address followed by the endpoint name, and deciphered on the way
// back; each runs as a frame-stepped routine on this component, so a
// destroyed ServerManager (a restart) stops its requests and their callbacks
// never run. The cipher key is kept for the whole process, across restarts.
//
// A request's callback gets the deciphered answer, "retry" after a network
// error or an HTTP status of 400 and above, and "" after a key, cipher or
// other status failure. The network-error hook hears of every failure but
// the cipher's. A request the server refuses for an unknown key (403: its
// session expired or the server restarted) drops the key, so that the next
// request fetches a new one.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "core/records/CDKeyRspData.h"
#include "engine/net/HttpRequest.h"
#include "online/server/getSettingRsp.h"

class ServerManager : public engine::Component {
public:
    using TextCallback = std::function<void(const std::string& text)>;

    static constexpr std::string_view PluginName = "CryptoPlugin";
    // Text id of the network-error message handed to GetCipherErrACT.
    static constexpr int kNetworkErrorDoc = 71;

    // The signed-in player's id; 0 until the sign-in answer sets it.
    int UID = 0;
    std::string UserName;
    // The network-error hook, called with the text of doc 71.
    std::function<void(const std::string& text)> GetCipherErrACT;
    // The cipher key; absent until the first key answer.
    static inline std::optional<std::vector<std::uint8_t>> cipher;
    // The last switches answer.
    getSettingRsp SwitchRsp;

    // The live instance; null before one wakes and after it is destroyed.
    static ServerManager* Instance() { return instance_.Get(); }

    // Transport.
    engine::Routine SendAndRecv(std::string request, std::string endpoint, TextCallback callback);
    engine::Routine RequestCipher(std::function<void()> errorAction);
    void ReqSetting(std::function<void(const getSettingRsp&)> callback);
    engine::Routine RequestSetting(std::function<void(const getSettingRsp&)> callback);

    // The calls into the cipher library.
    static int getSign(char* out, const char* nonce, const char* timestamp, int capacity);
    static int encryptMsg(std::uint8_t* out, std::span<const std::uint8_t> key, const char* text, int length);
    static int decryptMsg(std::uint8_t* out, std::span<const std::uint8_t> key, const std::uint8_t* data,
                          int length);
    static int getVersion();
    // Pairs of hexadecimal digits, either case; nothing for an odd length or
    // another character.
    static std::optional<std::vector<std::uint8_t>> StringToByteArray(std::string_view hex);
    static std::string ByteArrayToString(std::span<const std::uint8_t> bytes);

    // The guest's sign-in password: a random secret made on the first call
    // and kept in the credential store under "GuestSecret", so that knowing
    // the device id is not enough to sign in as its guest.
    static std::string GuestSecret();

    // Account requests: the raw answer goes to the callback.
    void Login(int logintype, const std::string& openid, const std::string& account, const std::string& password,
               TextCallback callback);
    void ChannelAuthLogin(int logintype, const std::string& openid, const std::string& auth_code,
                          const std::string& account, const std::string& password, TextCallback callback);
    void ChannelAuthLogin(int logintype, const std::string& openid, const std::string& auth_code,
                          int id_verify_state, int age, const std::string& account, const std::string& password,
                          const std::string& channel_user_data, TextCallback callback);
    void ChannelBindingAuth(int logintype, const std::string& openid, const std::string& auth_code,
                            const std::string& account, const std::string& password, TextCallback callback);

    // Save slots. SaveData sends nothing and never calls back before sign-in.
    void SaveData(int slot, const std::string& data, std::function<void(bool saved)> callback);
    void ReqData(int slot, std::function<void(bool loaded)> callback);

    // Clock and counters.
    void ReqTime(std::function<void()> callback = {});
    void ReqGetTarrowState(std::function<void()> callback = {});

    // Real name and play time. The identity number travels only inside the
    // enciphered request.
    void ReqGetAuth18(const std::string& name, const std::string& id, std::function<void()> pass,
                      std::function<void()> end);
    void ReqGetAntiAddictSystem(std::function<void(int id_verify_state, int game_time_state)> callback);

    // Game actions. Each answer's effects (wood, bag, mate, counters, mails)
    // are applied before the completion runs; an answer that fails its check
    // changes nothing and runs no completion, except where noted.
    using Done = std::function<void()>;
    // [left_days, last_got_dt]; runs for every "result" the server gives.
    using MonthlyDone = std::function<void(std::vector<int> leftDaysAndLastGot)>;
    // (1, the record) on a granted code, (status, nothing) otherwise.
    using CDKeyDone = std::function<void(int status, std::optional<CDKeyRspData> reward)>;

    void ReqWoodState(Done done = {});
    // failed runs instead of done when the chop did not go through.
    void ReqGetWood(int judgeResult, std::function<void(int num, int woodTimes)> done, Done failed = {});
    // failed runs when the server did not take the order (or its answer was lost).
    void ReqMakeWood(int woodTypeId, int perfumeId, int decorationId, const std::string& state, Done done,
                     Done failed = {});
    void ReqBuyGood(int goodsId, Done done);
    // Rewarded advertisements ("watchAd" with its "ad_id").
    void ReqAdGetWood(Done done);                // 1
    void ReqGetFemaleTarrow(Done done);          // 2
    void ReqAdSpeedUp(Done done);                // 3
    void ReqAdBuyGoods(int goodsId, Done done);  // 4
    void ReqAdOpenMail(Done done);               // 5
    void ReqAdFree(Done done);                   // 6
    void ReqGetStoryWood(Done done);             // 7
    void ReqUseItem(int itemId, const std::string& state, Done done);
    void ReqGetTarrowWood(Done done = {});
    void ReqMail(Done done = {});
    // failed runs when the mail was not claimed (transport failure or a refusal).
    void ReadMail(int mailId, Done done = {}, Done failed = {});
    void ReqMailState(Done done = {});
    void ReqGetMonthly(MonthlyDone done);
    void ReqGetMonthlyStatus(MonthlyDone done);
    void ReqCDKey(const std::string& code, CDKeyDone done);

    // Purchases (online/server/ServerManagerIap.cpp). None opens the waiting
    // overlay: the purchase flows open it themselves. The completions of the
    // receipt check and the payment query get the product's inner id.
    using OrderDone = std::function<void(const std::string& tranId, const std::string& order)>;
    // settled: the server had granted this receipt before.
    void ReqVerifyReceipt(int payType, const std::string& productId, const std::string& receipt,
                          std::function<void(int innerId)> done, std::function<void()> settled = {});
    void ReqOrder(int payMethod, const std::string& productId, OrderDone done);
    void ReqQueryPay(const std::string& tranId, std::function<void(int innerId)> done);

    // Starts SendAndRecv on this component.
    void Send(std::string request, std::string endpoint, TextCallback callback);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string Host() const;
    engine::HttpHeaders GameHeaders() const;
    std::string AppUUID() const;
    void ReportNetworkError() const;

    static inline engine::Ref<ServerManager> instance_;
};
