// The remote camera and screen page: at "/cam" it sends the device's camera
// (rear camera first) and microphone, at "/screen" a shared screen, window
// or tab with its sound where the browser allows. Both show the input's
// tally, a small return picture of what is on air, keep the device awake
// and reconnect by themselves. A relay serves the same page at
// "/cam/<room>" and "/screen/<room>". The switcher's host page makes every
// offer; this page answers. The input's token comes from "p" of the query
// or the fragment (links carry it after "#p=", so it never reaches a
// server's log).
(function () {
  'use strict';

  // --- texts -----------------------------------------------------------------

  var TEXTS = {
    ko: {
      pipShow: '방송 화면 보기', pipHide: '방송 화면 숨기기', pipTap: '눌러서 크게/작게', screenTitle: 'PC 화면',
      phoneScreenTitle: '휴대폰 화면', connecting: '연결하는 중…', connected: '연결됨', reconnecting: '다시 연결하는 중…',
      slow: '연결됨 (느림)', waitingHost: '이 입력이 %1에서 아직 열려 있지 않습니다. 잠시 뒤 다시 시도합니다.',
      noServer: '%1에 연결할 수 없습니다. 이 기기가 같은 네트워크(Wi-Fi)에 있는지 확인하세요. 다시 시도하는 중…',
      switchCam: '카메라 전환', micOn: '마이크 켜짐', micOff: '마이크 꺼짐', torch: '조명', zoom: '확대',
      rotate: '휴대폰을 가로로 돌리면 방송 화면을 가득 채웁니다.', ok: '확인', startShare: '화면 공유 시작',
      stopShare: '공유 중지', shareAgain: '다시 공유', shareLead: '화면, 창 또는 탭을 고르면 %1에 바로 나타납니다.',
      shareAudio: '소리도 보내려면 선택 창에서 탭 또는 시스템 소리를 켜세요.',
      noAudio: '이 브라우저는 화면과 함께 소리를 보낼 수 없어 화면만 보냅니다.', stoppedTitle: '공유가 멈췄습니다',
      stoppedText: '다시 공유하면 %1에 바로 나타납니다.',
      notSecure: '보안(HTTPS) 연결이 아니라서 브라우저가 카메라를 막았습니다. %1에서 받은 링크를 그대로 여세요.',
      cameraTitle: '카메라를 쓸 수 없습니다', cameraText: '카메라를 시작하지 못했습니다 (%1). 브라우저에서 카메라를 허용해 주세요.',
      retry: '다시 시도', noShareMobile: '이 휴대폰 브라우저는 화면을 공유할 수 없습니다. (iPhone은 iOS 27 이상의 Safari에서 됩니다.)',
      noShare: '이 브라우저는 화면을 공유할 수 없습니다. 최신 브라우저를 쓰세요.', noShareTitle: '화면을 공유할 수 없습니다',
      linkGoneTitle: '링크를 쓸 수 없습니다', linkGoneText: '새 링크가 만들어졌거나 입력이 지워졌습니다. %1에 보이는 새 QR 코드를 스캔하세요.',
      replacedTitle: '다른 기기가 연결했습니다', replacedText: '같은 링크로 다른 기기가 연결해서 이 기기의 연결을 끊었습니다.',
      reconnectBtn: '다시 연결', endedTitle: '입력이 닫혔습니다', endedText: '%1에서 이 입력을 닫았습니다.',
      blocked: '잘못된 시도가 너무 많습니다. 자동으로 다시 시도합니다.', noLinkTitle: '링크가 올바르지 않습니다',
      noLinkText: '%1에 보이는 QR 코드를 스캔하거나 받은 링크를 그대로 여세요.'
    },
    en: {
      pipShow: 'Show programme', pipHide: 'Hide programme', pipTap: 'Tap for big/small', screenTitle: 'PC screen',
      phoneScreenTitle: 'Phone screen', connecting: 'Connecting…', connected: 'Connected', reconnecting: 'Reconnecting…',
      slow: 'Connected, but slow', waitingHost: 'This input is not open in %1 yet. Trying again in a moment.',
      noServer: '%1 cannot be reached. Check that this device is on the same network (Wi-Fi). Retrying…',
      switchCam: 'Switch camera', micOn: 'Microphone on', micOff: 'Microphone off', torch: 'Light', zoom: 'Zoom',
      rotate: 'Turn the phone sideways to fill the broadcast picture.', ok: 'OK', startShare: 'Start sharing',
      stopShare: 'Stop sharing', shareAgain: 'Share again', shareLead: 'Pick a screen, window or tab and it shows up in %1 at once.',
      shareAudio: 'To send sound too, switch on tab or system sound in the picker.',
      noAudio: 'This browser cannot send sound with the screen; only the picture is sent.', stoppedTitle: 'Sharing stopped',
      stoppedText: 'Share again and it shows up in %1 at once.',
      notSecure: 'This is not a secure (HTTPS) connection, so the browser blocks the camera. Open the link from %1 exactly as you received it.',
      cameraTitle: 'The camera cannot be used', cameraText: 'The camera could not start (%1). Please allow the camera in your browser.',
      retry: 'Try again', noShareMobile: 'This phone browser cannot share its screen (on iPhone it works in Safari on iOS 27 or later).',
      noShare: 'This browser cannot share the screen. Use a current browser.', noShareTitle: 'The screen cannot be shared',
      linkGoneTitle: 'This link no longer works', linkGoneText: 'A new link was made or the input was removed. Scan the new QR code shown in %1.',
      replacedTitle: 'Another device connected', replacedText: 'Another device connected with the same link, so this one was disconnected.',
      reconnectBtn: 'Connect again', endedTitle: 'The input was closed', endedText: 'The input was closed in %1.',
      blocked: 'Too many wrong attempts. Retrying automatically.', noLinkTitle: 'This link is not valid',
      noLinkText: 'Scan the QR code shown in %1 or open the link exactly as you received it.'
    },
    ja: {
      pipShow: '番組を表示', pipHide: '番組を隠す', pipTap: 'タップで拡大/縮小', screenTitle: 'PC 画面',
      phoneScreenTitle: 'スマホ画面', connecting: '接続中…', connected: '接続済み', reconnecting: '再接続中…',
      slow: '接続済み(低速)', waitingHost: 'この入力は %1 でまだ開かれていません。まもなく再試行します。',
      noServer: '%1 に接続できません。この端末が同じネットワーク(Wi-Fi)にあるか確認してください。再試行中…',
      switchCam: 'カメラ切替', micOn: 'マイクオン', micOff: 'マイクオフ', torch: 'ライト', zoom: 'ズーム',
      rotate: 'スマホを横向きにすると放送画面いっぱいに映ります。', ok: 'OK', startShare: '共有を開始',
      stopShare: '共有を停止', shareAgain: 'もう一度共有', shareLead: '画面、ウィンドウ、タブを選ぶとすぐに %1 に表示されます。',
      shareAudio: '音も送るには、選択画面でタブまたはシステムの音をオンにしてください。',
      noAudio: 'このブラウザは画面と一緒に音を送れないため、映像だけを送ります。', stoppedTitle: '共有が停止しました',
      stoppedText: 'もう一度共有するとすぐに %1 に表示されます。',
      notSecure: '安全な (HTTPS) 接続ではないため、ブラウザがカメラをブロックしています。%1 のリンクを受け取ったとおりに開いてください。',
      cameraTitle: 'カメラを使えません', cameraText: 'カメラを開始できませんでした (%1)。ブラウザでカメラを許可してください。',
      retry: '再試行', noShareMobile: 'このスマホのブラウザは画面を共有できません(iPhone では iOS 27 以降の Safari で使えます)。',
      noShare: 'このブラウザは画面を共有できません。最新のブラウザを使ってください。', noShareTitle: '画面を共有できません',
      linkGoneTitle: 'このリンクは使えません', linkGoneText: '新しいリンクが作られたか、入力が削除されました。%1 に表示される新しい QR コードを読み取ってください。',
      replacedTitle: '別の端末が接続しました', replacedText: '同じリンクで別の端末が接続したため、この端末は切断されました。',
      reconnectBtn: '再接続', endedTitle: '入力が閉じられました', endedText: '%1 でこの入力が閉じられました。',
      blocked: '誤った試行が多すぎます。自動で再試行します。', noLinkTitle: 'リンクが無効です',
      noLinkText: '%1 に表示される QR コードを読み取るか、受け取ったリンクをそのまま開いてください。'
    },
    zh: {
      pipShow: '显示节目', pipHide: '隐藏节目', pipTap: '点按放大/缩小', screenTitle: '电脑屏幕',
      phoneScreenTitle: '手机屏幕', connecting: '正在连接…', connected: '已连接', reconnecting: '正在重新连接…',
      slow: '已连接,但速度慢', waitingHost: '此输入尚未在 %1 中打开。稍后重试。',
      noServer: '无法连接到 %1。请确认此设备在同一网络 (Wi-Fi) 中。正在重试…',
      switchCam: '切换摄像头', micOn: '麦克风开', micOff: '麦克风关', torch: '补光', zoom: '变焦',
      rotate: '横向握持手机即可填满播出画面。', ok: '确定', startShare: '开始共享',
      stopShare: '停止共享', shareAgain: '再次共享', shareLead: '选择屏幕、窗口或标签页,它会立即出现在 %1 中。',
      shareAudio: '若要同时发送声音,请在选择器中打开标签页或系统声音。',
      noAudio: '此浏览器无法随屏幕发送声音,只发送画面。', stoppedTitle: '共享已停止',
      stoppedText: '再次共享即可立即出现在 %1 中。',
      notSecure: '这不是安全 (HTTPS) 连接,浏览器阻止了摄像头。请按收到的原样打开 %1 的链接。',
      cameraTitle: '无法使用摄像头', cameraText: '摄像头无法启动 (%1)。请在浏览器中允许使用摄像头。',
      retry: '重试', noShareMobile: '此手机浏览器无法共享屏幕(iPhone 需 iOS 27 或更高版本的 Safari)。',
      noShare: '此浏览器无法共享屏幕。请使用最新的浏览器。', noShareTitle: '无法共享屏幕',
      linkGoneTitle: '此链接已失效', linkGoneText: '已生成新链接或输入已被删除。请扫描 %1 中显示的新二维码。',
      replacedTitle: '另一台设备已连接', replacedText: '另一台设备使用同一链接连接,因此此设备已断开。',
      reconnectBtn: '重新连接', endedTitle: '输入已关闭', endedText: '此输入已在 %1 中关闭。',
      blocked: '错误尝试次数过多。将自动重试。', noLinkTitle: '链接无效',
      noLinkText: '请扫描 %1 中显示的二维码,或按收到的原样打开链接。'
    },
    de: {
      pipShow: 'Sendung zeigen', pipHide: 'Sendung ausblenden', pipTap: 'Tippen für groß/klein', screenTitle: 'PC-Bildschirm',
      phoneScreenTitle: 'Handy-Bildschirm', connecting: 'Verbinde…', connected: 'Verbunden', reconnecting: 'Verbinde erneut…',
      slow: 'Verbunden, aber langsam', waitingHost: 'Dieser Eingang ist in %1 noch nicht geöffnet. Neuer Versuch gleich.',
      noServer: '%1 ist nicht erreichbar. Prüfe, ob das Gerät im selben Netzwerk (WLAN) ist. Neuer Versuch…',
      switchCam: 'Kamera wechseln', micOn: 'Mikrofon an', micOff: 'Mikrofon aus', torch: 'Licht', zoom: 'Zoom',
      rotate: 'Drehe das Handy quer, um das Sendebild zu füllen.', ok: 'OK', startShare: 'Teilen starten',
      stopShare: 'Teilen beenden', shareAgain: 'Erneut teilen', shareLead: 'Wähle einen Bildschirm, ein Fenster oder einen Tab; er erscheint sofort in %1.',
      shareAudio: 'Um auch Ton zu senden, schalte in der Auswahl Tab- oder Systemton ein.',
      noAudio: 'Dieser Browser kann keinen Ton mit dem Bildschirm senden; nur das Bild wird gesendet.', stoppedTitle: 'Teilen beendet',
      stoppedText: 'Teile erneut, dann erscheint es sofort in %1.',
      notSecure: 'Keine sichere (HTTPS) Verbindung, daher blockiert der Browser die Kamera. Öffne den Link aus %1 genau so, wie du ihn erhalten hast.',
      cameraTitle: 'Die Kamera ist nicht nutzbar', cameraText: 'Die Kamera konnte nicht starten (%1). Bitte erlaube die Kamera im Browser.',
      retry: 'Erneut versuchen', noShareMobile: 'Dieser Handy-Browser kann den Bildschirm nicht teilen (auf dem iPhone geht es in Safari ab iOS 27).',
      noShare: 'Dieser Browser kann den Bildschirm nicht teilen. Verwende einen aktuellen Browser.', noShareTitle: 'Bildschirm kann nicht geteilt werden',
      linkGoneTitle: 'Dieser Link gilt nicht mehr', linkGoneText: 'Ein neuer Link wurde erstellt oder der Eingang entfernt. Scanne den neuen QR-Code in %1.',
      replacedTitle: 'Ein anderes Gerät hat sich verbunden', replacedText: 'Ein anderes Gerät hat sich mit demselben Link verbunden, daher wurde dieses getrennt.',
      reconnectBtn: 'Erneut verbinden', endedTitle: 'Der Eingang wurde geschlossen', endedText: 'Der Eingang wurde in %1 geschlossen.',
      blocked: 'Zu viele falsche Versuche. Neuer Versuch läuft automatisch.', noLinkTitle: 'Dieser Link ist ungültig',
      noLinkText: 'Scanne den QR-Code in %1 oder öffne den Link genau so, wie du ihn erhalten hast.'
    },
    fr: {
      pipShow: 'Afficher le programme', pipHide: 'Masquer le programme', pipTap: 'Touchez pour agrandir/réduire', screenTitle: 'Écran du PC',
      phoneScreenTitle: 'Écran du téléphone', connecting: 'Connexion…', connected: 'Connecté', reconnecting: 'Reconnexion…',
      slow: 'Connecté, mais lent', waitingHost: "Cette entrée n'est pas encore ouverte dans %1. Nouvel essai dans un instant.",
      noServer: "%1 est injoignable. Vérifiez que l'appareil est sur le même réseau (Wi-Fi). Nouvel essai…",
      switchCam: 'Changer de caméra', micOn: 'Micro activé', micOff: 'Micro coupé', torch: 'Lampe', zoom: 'Zoom',
      rotate: "Tournez le téléphone à l'horizontale pour remplir l'image diffusée.", ok: 'OK', startShare: 'Partager',
      stopShare: 'Arrêter le partage', shareAgain: 'Partager à nouveau', shareLead: 'Choisissez un écran, une fenêtre ou un onglet : il apparaît aussitôt dans %1.',
      shareAudio: "Pour envoyer aussi le son, activez le son de l'onglet ou du système dans le sélecteur.",
      noAudio: "Ce navigateur ne peut pas envoyer le son avec l'écran ; seule l'image est envoyée.", stoppedTitle: 'Partage arrêté',
      stoppedText: 'Partagez à nouveau : il apparaît aussitôt dans %1.',
      notSecure: "Ce n'est pas une connexion sécurisée (HTTPS) : le navigateur bloque la caméra. Ouvrez le lien de %1 tel que vous l'avez reçu.",
      cameraTitle: 'La caméra est inutilisable', cameraText: "La caméra n'a pas pu démarrer (%1). Autorisez la caméra dans le navigateur.",
      retry: 'Réessayer', noShareMobile: "Ce navigateur mobile ne peut pas partager l'écran (sur iPhone, cela fonctionne dans Safari à partir d'iOS 27).",
      noShare: "Ce navigateur ne peut pas partager l'écran. Utilisez un navigateur récent.", noShareTitle: "L'écran ne peut pas être partagé",
      linkGoneTitle: 'Ce lien ne fonctionne plus', linkGoneText: "Un nouveau lien a été créé ou l'entrée a été supprimée. Scannez le nouveau code QR affiché dans %1.",
      replacedTitle: 'Un autre appareil s’est connecté', replacedText: 'Un autre appareil s’est connecté avec le même lien ; celui-ci a été déconnecté.',
      reconnectBtn: 'Se reconnecter', endedTitle: "L'entrée a été fermée", endedText: "L'entrée a été fermée dans %1.",
      blocked: 'Trop de tentatives erronées. Nouvel essai automatique.', noLinkTitle: "Ce lien n'est pas valide",
      noLinkText: "Scannez le code QR affiché dans %1 ou ouvrez le lien tel que vous l'avez reçu."
    },
    es: {
      pipShow: 'Mostrar programa', pipHide: 'Ocultar programa', pipTap: 'Toca para agrandar/reducir', screenTitle: 'Pantalla del PC',
      phoneScreenTitle: 'Pantalla del móvil', connecting: 'Conectando…', connected: 'Conectado', reconnecting: 'Reconectando…',
      slow: 'Conectado, pero lento', waitingHost: 'Esta entrada aún no está abierta en %1. Se reintentará en un momento.',
      noServer: 'No se puede llegar a %1. Comprueba que el dispositivo esté en la misma red (Wi-Fi). Reintentando…',
      switchCam: 'Cambiar cámara', micOn: 'Micrófono activado', micOff: 'Micrófono apagado', torch: 'Luz', zoom: 'Zoom',
      rotate: 'Gira el móvil en horizontal para llenar la imagen emitida.', ok: 'Aceptar', startShare: 'Compartir',
      stopShare: 'Dejar de compartir', shareAgain: 'Compartir de nuevo', shareLead: 'Elige una pantalla, ventana o pestaña y aparecerá en %1 al instante.',
      shareAudio: 'Para enviar también el sonido, activa el sonido de la pestaña o del sistema en el selector.',
      noAudio: 'Este navegador no puede enviar sonido con la pantalla; solo se envía la imagen.', stoppedTitle: 'Se dejó de compartir',
      stoppedText: 'Comparte de nuevo y aparecerá en %1 al instante.',
      notSecure: 'No es una conexión segura (HTTPS), así que el navegador bloquea la cámara. Abre el enlace de %1 tal como lo recibiste.',
      cameraTitle: 'No se puede usar la cámara', cameraText: 'La cámara no pudo iniciarse (%1). Permite la cámara en el navegador.',
      retry: 'Reintentar', noShareMobile: 'Este navegador móvil no puede compartir la pantalla (en iPhone funciona en Safari con iOS 27 o posterior).',
      noShare: 'Este navegador no puede compartir la pantalla. Usa un navegador actual.', noShareTitle: 'No se puede compartir la pantalla',
      linkGoneTitle: 'Este enlace ya no funciona', linkGoneText: 'Se creó un enlace nuevo o se eliminó la entrada. Escanea el nuevo código QR que aparece en %1.',
      replacedTitle: 'Se conectó otro dispositivo', replacedText: 'Otro dispositivo se conectó con el mismo enlace, así que este se desconectó.',
      reconnectBtn: 'Volver a conectar', endedTitle: 'La entrada se cerró', endedText: 'La entrada se cerró en %1.',
      blocked: 'Demasiados intentos erróneos. Se reintentará automáticamente.', noLinkTitle: 'Este enlace no es válido',
      noLinkText: 'Escanea el código QR que aparece en %1 o abre el enlace tal como lo recibiste.'
    }
  };

  var pages = window.zevoPages;
  var chooseLanguage = pages.chooseLanguage;
  var readParams = pages.readParams;

  // A text in the language (common.js); "%1" is the application's name
  // unless `arg` is given.
  function textIn(lang, key, arg) {
    return pages.textIn(TEXTS, lang, key, arg === undefined ? appName : arg);
  }

  // "/cam" or "/screen", optionally "/" and a room of ASCII letters and
  // digits, and an optional final "/": the page and the lower-cased room;
  // null for any other path.
  function parsePath(path) {
    var m = /^\/(cam|screen)(?:\/([A-Za-z0-9]+))?\/?$/.exec(String(path || ''));
    return m ? { page: m[1], room: m[2] ? m[2].toLowerCase() : '' } : null;
  }

  function isPhone(ua, touchPoints, mobile) {
    var agent = String(ua || '');
    return mobile === '1' || /Android|iPhone|iPad|iPod|Mobile/.test(agent)
      || (/Macintosh/.test(agent) && Number(touchPoints) > 1);
  }

  // The join name: the system and the browser, at most 40 characters.
  function deviceLabel(ua, touchPoints) {
    var agent = String(ua || '');
    var system = 'Other';
    var m = /(iPhone|iPad|iPod)/.exec(agent);
    if (m) {
      var v = /OS (\d+)_(\d+)/.exec(agent);
      system = m[1] + (v ? ' ' + v[1] + '.' + v[2] : '');
    } else if ((m = /Android (\d+)/.exec(agent))) {
      system = 'Android ' + m[1];
    } else if (/Android/.test(agent)) {
      system = 'Android';
    } else if (/Macintosh/.test(agent)) {
      system = Number(touchPoints) > 1 ? 'iPad' : 'Mac';
    } else if (/Windows/.test(agent)) {
      system = 'Windows';
    }
    var browser = 'Other';
    if (/Edg(e|A|iOS)?\//.test(agent)) browser = 'Edge';
    else if (/SamsungBrowser/.test(agent)) browser = 'Samsung';
    else if (/Firefox|FxiOS/.test(agent)) browser = 'Firefox';
    else if (/Chrome|CriOS|Chromium/.test(agent)) browser = 'Chrome';
    else if (/Safari/.test(agent)) browser = 'Safari';
    return (system + ' ' + browser).slice(0, 40);
  }

  // The wait after a failed try: doubled, at most 10 s.
  function nextDelay(delay) {
    return Math.min(Math.max(1000, Number(delay) || 1000) * 2, 10000);
  }

  // "#" and six hexadecimal digits, else the previous colour.
  function tallyColour(value, previous) {
    return typeof value === 'string' && /^#[0-9a-fA-F]{6}$/.test(value) ? value : previous;
  }

  function qualityLabel(media) {
    return (Number(media.h) >= 1080 ? '1080p' : '720p') + ' · ' + Number(media.fps) + 'fps';
  }

  // The media settings with the members of `update` that it has.
  function mergeMedia(base, update) {
    var out = {};
    Object.keys(base).forEach(function (k) {
      out[k] = base[k];
    });
    if (update && typeof update === 'object') {
      ['w', 'h', 'fps', 'kbps'].forEach(function (k) {
        if (Number(update[k]) > 0) out[k] = Number(update[k]);
      });
      if (typeof update.audio === 'boolean') out.audio = update.audio;
      if (update.ret && typeof update.ret === 'object') {
        out.ret = {
          enabled: update.ret.enabled === true,
          label: String(update.ret.label || '').slice(0, 60),
          view: String(update.ret.view || '')
        };
      }
    }
    return out;
  }

  function degradation(page, fps) {
    if (page === 'cam') return 'balanced';
    return Number(fps) >= 60 ? 'maintain-framerate' : 'maintain-resolution';
  }

  // H.264 first in the offer's video section: by falling score
  // (packetization-mode=1 +4, Constrained High "640c" +2, Constrained
  // Baseline "42e0" +1; ties keep their order), then every other type;
  // H.264 levels below 4.2 raised to 4.2 (1080p at 60 fps).
  function preferH264(sdp) {
    var lines = String(sdp).split('\r\n');
    var start = -1;
    for (var i = 0; i < lines.length; ++i) {
      if (lines[i].indexOf('m=video ') === 0) {
        start = i;
        break;
      }
    }
    if (start < 0) return sdp;
    var end = lines.length;
    for (var j = start + 1; j < lines.length; ++j) {
      if (lines[j].indexOf('m=') === 0) {
        end = j;
        break;
      }
    }
    var h264 = {};
    var fmtp = {};
    for (var k = start + 1; k < end; ++k) {
      var rtp = /^a=rtpmap:(\d+) H264\//i.exec(lines[k]);
      if (rtp) h264[rtp[1]] = true;
      var f = /^a=fmtp:(\d+) (.*)$/.exec(lines[k]);
      if (f) fmtp[f[1]] = f[2].toLowerCase();
    }
    var fields = lines[start].split(' ');
    var types = fields.slice(3);
    var scored = [];
    var others = [];
    types.forEach(function (pt, index) {
      if (!h264[pt]) {
        others.push(pt);
        return;
      }
      var p = fmtp[pt] || '';
      var profile = /profile-level-id=([0-9a-f]{6})/.exec(p);
      var score = (/packetization-mode=1/.test(p) ? 4 : 0)
        + (profile && profile[1].indexOf('640c') === 0 ? 2 : 0)
        + (profile && profile[1].indexOf('42e0') === 0 ? 1 : 0);
      scored.push({ pt: pt, index: index, score: score });
    });
    scored.sort(function (a, b) {
      return b.score - a.score || a.index - b.index;
    });
    lines[start] = fields.slice(0, 3).concat(scored.map(function (s) {
      return s.pt;
    }), others).join(' ');
    for (var n = start + 1; n < end; ++n) {
      var line = /^a=fmtp:(\d+) /.exec(lines[n]);
      if (!line || !h264[line[1]]) continue;
      lines[n] = lines[n].replace(/(profile-level-id=)([0-9a-fA-F]{4})([0-9a-fA-F]{2})/, function (all, name, head, level) {
        return parseInt(level, 16) < 0x2a ? name + head + '2a' : all;
      });
    }
    return lines.join('\r\n');
  }

  // The directions of an offer's media sections by mid.
  function offerDirections(sdp) {
    var out = {};
    var mid = null;
    var direction = 'sendrecv';
    String(sdp).split('\r\n').forEach(function (l) {
      if (l.indexOf('m=') === 0) {
        if (mid !== null) out[mid] = direction;
        mid = '';
        direction = 'sendrecv';
      } else if (mid !== null && l.indexOf('a=mid:') === 0) {
        mid = l.slice(6);
      } else if (mid !== null && /^a=(sendrecv|sendonly|recvonly|inactive)$/.test(l)) {
        direction = l.slice(2);
      }
    });
    if (mid !== null) out[mid] = direction;
    return out;
  }

  // The return picture's width for a window: small is 34 % of the width
  // (136 to 240), big at most 560; at least 96, inside the tally frame and
  // between the top bar and badge above and the buttons below.
  function pipWidth(width, height, big, frame) {
    var w = big ? 560 : Math.min(240, Math.max(136, Math.round(width * 0.34)));
    var free = Math.max(0, height - 52 - 34 - 76 - 2 * frame);
    w = Math.min(w, width - 2 * frame - 16, Math.floor(free * 16 / 9));
    return Math.max(96, w);
  }

  // --- page state --------------------------------------------------------------

  var appName = document.body.getAttribute('data-app') || '';

  window.zevoRemote = {
    chooseLanguage: chooseLanguage,
    text: textIn,
    readParams: readParams,
    parsePath: parsePath,
    isPhone: isPhone,
    deviceLabel: deviceLabel,
    nextDelay: nextDelay,
    tallyColour: tallyColour,
    qualityLabel: qualityLabel,
    mergeMedia: mergeMedia,
    degradation: degradation,
    preferH264: preferH264,
    pipWidth: pipWidth
  };

  var params = readParams(location.search, location.hash);
  var route = parsePath(location.pathname);
  var lang = chooseLanguage(params.lang ? [params.lang] : navigator.languages || [navigator.language]);
  var phone = isPhone(navigator.userAgent, navigator.maxTouchPoints, params.mobile);
  var page = route ? route.page : '';
  var room = route ? route.room : '';
  var token = params.p || '';
  var stampMode = params.stamp === '1';
  var kind = page === 'cam' ? 'Camera' : (phone ? 'PhoneScreen' : 'Screen');
  var media = page === 'cam'
    ? { w: 1280, h: 720, fps: 30, kbps: 2500, audio: true, ret: { enabled: false, label: '', view: '' } }
    : { w: 1920, h: 1080, fps: 30, kbps: 5000, audio: false, ret: { enabled: false, label: '', view: '' } };

  var ws = null;
  var everOpened = false;
  var finished = false; // stopped for good (or until its button)
  var paused = false;   // the screen page's stop button: no reconnecting until shared again
  var joined = false;
  var delay = 1000;
  var retryTimer = 0;
  var stream = null;
  var sharing = false;
  var mediaError = '';
  var facing = 'environment';
  var micOn = true;
  var torchOn = false;
  var pc = null;
  var sid = null;
  var pendingOffer = null;
  var answering = false;
  var pendingIce = [];
  var iceServers = [];
  var icePolicy = params.relay === '1' ? 'relay' : 'all';
  var restart = pages.restarter(function () {
    sendWs({ t: 'restart' });
  }, 2000);
  var statsTimer = 0;
  var statsCount = 0;
  var lastFrames = null;
  var wakeLock = null;
  var stampTimer = 0;
  var tally = { program: '#ff2d3d', programText: '#ffffff', preview: '#1fe06a', previewText: '#0b0d0f', state: '' };
  var pipState = loadPip();
  var pipFrames = false;

  function t(key, arg) {
    return textIn(lang, key, arg);
  }
  function $(id) {
    return document.getElementById(id);
  }

  function loadPip() {
    try {
      var stored = JSON.parse(sessionStorage.getItem('zevoPip') || '{}');
      return { big: stored.big === true, hidden: stored.hidden === true };
    } catch (e) {
      return { big: false, hidden: false };
    }
  }
  function savePip() {
    try {
      sessionStorage.setItem('zevoPip', JSON.stringify(pipState));
    } catch (e) {
    }
  }

  // --- look --------------------------------------------------------------------

  function setPill(text, look) {
    var pill = $('pill');
    pill.textContent = text;
    pill.className = 'pill ' + look;
  }

  function showStatus(text) {
    $('statusLine').textContent = text;
    $('statusLine').hidden = !text;
  }

  function showNotice(titleKey, text, buttonKey, action) {
    $('noticeTitle').textContent = t(titleKey);
    $('noticeText').textContent = text;
    var button = $('noticeButton');
    button.hidden = !buttonKey;
    button.textContent = buttonKey ? t(buttonKey) : '';
    button.onclick = action || null;
    $('notice').hidden = false;
  }

  function hideNotice() {
    $('notice').hidden = true;
  }

  function showKind() {
    $('kindTitle').textContent = kind === 'PhoneScreen' ? t('phoneScreenTitle') : kind === 'Screen' ? t('screenTitle') : '';
  }

  function applyTally(m) {
    if (!m || typeof m !== 'object') return;
    ['program', 'preview', 'programText', 'previewText'].forEach(function (k) {
      tally[k] = tallyColour(m[k], tally[k]);
    });
    var state = m.state === 'program' ? 'program' : m.state === 'preview' ? 'preview' : '';
    if (state === 'program' && tally.state !== 'program' && typeof navigator.vibrate === 'function') {
      try {
        navigator.vibrate(120);
      } catch (e) {
      }
    }
    tally.state = state;
    var frame = $('tally');
    var badge = $('badge');
    frame.className = 'tally ' + (state || 'off');
    frame.style.borderColor = state ? tally[state] : 'transparent';
    badge.hidden = !state;
    badge.textContent = state === 'program' ? 'ON AIR' : state === 'preview' ? 'PREVIEW' : '';
    badge.style.background = state ? tally[state] : '';
    badge.style.color = state ? tally[state + 'Text'] : '';
  }

  function layoutPip() {
    var box = $('pip');
    var frame = document.body.classList.contains('desktopShare') ? 6 : 8;
    var w = pipWidth(window.innerWidth, window.innerHeight, pipState.big, frame);
    box.style.width = w + 'px';
    box.style.right = (frame + 8) + 'px';
  }

  function updatePip() {
    var wanted = media.ret && media.ret.enabled && pipFrames;
    $('pip').hidden = !wanted || pipState.hidden;
    $('pipShow').hidden = !wanted || !pipState.hidden;
    $('pipLabel').textContent = media.ret ? media.ret.label : '';
    layoutPip();
  }

  function setPipHidden(hidden) {
    pipState.hidden = hidden;
    savePip();
    updatePip();
    sendStatus('pip', { on: !hidden });
  }

  // --- keeping awake -------------------------------------------------------------

  function keepAwake() {
    if (!(joined || sharing) || finished || document.visibilityState !== 'visible') return;
    if (wakeLock || !navigator.wakeLock || typeof navigator.wakeLock.request !== 'function') return;
    navigator.wakeLock.request('screen').then(function (lock) {
      wakeLock = lock;
      lock.addEventListener('release', function () {
        if (wakeLock === lock) wakeLock = null;
      });
    }).catch(function () {});
  }

  function releaseAwake() {
    if (!wakeLock) return;
    var lock = wakeLock;
    wakeLock = null;
    lock.release().catch(function () {});
  }

  // --- local media -----------------------------------------------------------------

  function stopTracks() {
    if (stream) stream.getTracks().forEach(function (track) {
      track.stop();
    });
    stream = null;
    if (stampTimer) clearInterval(stampTimer);
    stampTimer = 0;
    $('local').srcObject = null;
  }

  // A 16:9 time-stamped test picture at the media size and rate in place
  // of the camera or screen.
  function stampTrack() {
    var stamp = pages.stampTrack(media.w, Math.round(media.w * 9 / 16), media.fps);
    stampTimer = stamp.timer;
    return stamp.track;
  }

  function videoConstraints(mode) {
    return {
      facingMode: { ideal: mode },
      width: { ideal: media.w },
      height: { ideal: media.h },
      frameRate: { ideal: 30, max: 30 }
    };
  }

  function audioConstraints() {
    return { echoCancellation: false, noiseSuppression: false, autoGainControl: true, channelCount: { ideal: 1 } };
  }

  function showLocal() {
    var video = $('local');
    video.srcObject = stream;
    video.className = page === 'cam' && facing === 'user' ? 'mirror' : '';
    if (video.play) video.play().catch(function () {});
  }

  function syncCameraControls() {
    $('micButton').textContent = micOn ? t('micOn') : t('micOff');
    $('micButton').className = micOn ? 'on' : 'off';
    var track = stream ? stream.getVideoTracks()[0] : null;
    var caps = track && typeof track.getCapabilities === 'function' ? track.getCapabilities() : {};
    $('torchButton').hidden = !caps.torch;
    var zoom = caps.zoom;
    $('zoomRow').hidden = !(zoom && Number(zoom.max) > Number(zoom.min));
    if (zoom && Number(zoom.max) > Number(zoom.min)) {
      $('zoom').min = zoom.min;
      $('zoom').max = zoom.max;
      $('zoom').step = zoom.step || 0.1;
    }
  }

  async function startCamera() {
    stopTracks();
    var constraints = { video: stampMode ? false : videoConstraints(facing), audio: media.audio ? audioConstraints() : false };
    try {
      stream = constraints.video || constraints.audio ? await navigator.mediaDevices.getUserMedia(constraints) : new MediaStream();
      if (stampMode) stream.addTrack(stampTrack());
      mediaError = '';
    } catch (e) {
      stream = null;
      mediaError = e && e.name ? e.name : String(e);
      showNotice('cameraTitle', t('cameraText', mediaError), 'retry', function () {
        hideNotice();
        startCamera().then(function (ok) {
          if (ok) replaceTracks();
          if (ok && joined) sendStatus('live', { mic: micOn });
        });
      });
      return false;
    }
    stream.getAudioTracks().forEach(function (track) {
      track.enabled = micOn;
    });
    torchOn = false;
    showLocal();
    syncCameraControls();
    keepAwake();
    answerOffer();
    return true;
  }

  // The new tracks go into the running connection's senders: no new offer.
  function replaceTracks() {
    if (!pc || !stream) return;
    pc.getSenders().forEach(function (sender) {
      if (!sender.track) return;
      var track = stream.getTracks().filter(function (x) {
        return x.kind === sender.track.kind;
      })[0];
      if (track && track !== sender.track) sender.replaceTrack(track).catch(function () {});
    });
  }

  async function switchCamera() {
    if (!stream || stampMode) return;
    var first = facing;
    facing = facing === 'environment' ? 'user' : 'environment';
    // Phones open one camera at a time: the old one goes first.
    stream.getVideoTracks().forEach(function (track) {
      track.stop();
      stream.removeTrack(track);
    });
    torchOn = false;
    var track = null;
    try {
      track = (await navigator.mediaDevices.getUserMedia({ video: videoConstraints(facing) })).getVideoTracks()[0];
    } catch (e) {
      facing = first;
      try {
        track = (await navigator.mediaDevices.getUserMedia({ video: videoConstraints(facing) })).getVideoTracks()[0];
      } catch (x) {
        return;
      }
    }
    if (!stream || !track) return;
    stream.addTrack(track);
    showLocal();
    syncCameraControls();
    replaceTracks();
  }

  function toggleMic() {
    micOn = !micOn;
    if (stream) stream.getAudioTracks().forEach(function (track) {
      track.enabled = micOn;
    });
    syncCameraControls();
    sendStatus('live', { mic: micOn });
  }

  function toggleTorch() {
    var track = stream ? stream.getVideoTracks()[0] : null;
    if (!track) return;
    torchOn = !torchOn;
    track.applyConstraints({ advanced: [{ torch: torchOn }] }).catch(function () {
      torchOn = false;
    });
  }

  function setZoom(value) {
    var track = stream ? stream.getVideoTracks()[0] : null;
    if (track) track.applyConstraints({ advanced: [{ zoom: Number(value) }] }).catch(function () {});
  }

  async function share() {
    if (sharing || finished) return;
    var constraints = {
      video: { width: { ideal: media.w }, height: { ideal: media.h }, frameRate: { ideal: media.fps, max: media.fps } },
      audio: media.audio
        ? { echoCancellation: false, noiseSuppression: false, autoGainControl: false, suppressLocalAudioPlayback: false }
        : false,
      systemAudio: 'include',
      selfBrowserSurface: 'exclude',
      surfaceSwitching: 'include'
    };
    var got;
    try {
      got = stampMode ? new MediaStream() : await navigator.mediaDevices.getDisplayMedia(constraints);
      if (stampMode) got.addTrack(stampTrack());
    } catch (e) {
      return; // the user closed the picker: the intro stays
    }
    stream = got;
    sharing = true;
    paused = false;
    var video = got.getVideoTracks()[0];
    if (video) {
      video.contentHint = media.fps >= 60 ? 'motion' : 'detail';
      video.addEventListener('ended', onShareEnded);
    }
    hideNotice();
    $('intro').hidden = true;
    $('controls').hidden = false;
    $('stopButton').hidden = false;
    document.body.classList.toggle('desktopShare', !phone);
    showLocal();
    if (media.audio && !got.getAudioTracks().length) setPill(t('noAudio'), 'warn');
    sendStatus('live');
    keepAwake();
    if (ws && ws.readyState === 1 && joined && !pendingOffer) sendWs({ t: 'restart' });
    if (!ws) connect();
    answerOffer();
  }

  function endShare() {
    sharing = false;
    stopTracks();
    $('stopButton').hidden = true;
    $('controls').hidden = true;
    document.body.classList.remove('desktopShare');
  }

  function onShareEnded() {
    if (!sharing) return;
    sendStatus('stopped');
    endShare();
    showNotice('stoppedTitle', t('stoppedText'), 'shareAgain', share);
  }

  function stopSharing() {
    if (!sharing) return;
    endShare();
    sendWs({ t: 'bye' });
    paused = true;
    closePc();
    closeSocket();
    releaseAwake();
    showNotice('stoppedTitle', t('stoppedText'), 'shareAgain', share);
  }

  // --- media settings --------------------------------------------------------------

  function applySenderParams() {
    if (!pc) return;
    pc.getSenders().forEach(function (sender) {
      if (!sender.track || sender.track.kind !== 'video') return;
      var p = sender.getParameters();
      if (!p.encodings || !p.encodings.length) return;
      p.encodings[0].maxBitrate = media.kbps * 1000;
      p.encodings[0].maxFramerate = media.fps;
      p.degradationPreference = degradation(page, media.fps);
      sender.setParameters(p).catch(function () {});
    });
  }

  function applyMedia(update) {
    var before = media;
    media = mergeMedia(media, update);
    $('qualityLabel').textContent = qualityLabel(media);
    updatePip();
    if (page === 'cam') {
      if (before.audio !== media.audio) {
        // A sound track comes or goes: the host offers again.
        startCamera().then(replaceTracks);
        if (joined || sharing) sendWs({ t: 'restart' });
      } else if (stream && (before.w !== media.w || before.h !== media.h)) {
        var track = stream.getVideoTracks()[0];
        var resized = track
          ? track.applyConstraints({ width: { ideal: media.w }, height: { ideal: media.h } })
          : Promise.reject(new Error('no track'));
        resized.then(replaceTracks, function () {
          startCamera().then(replaceTracks);
        });
      }
      if (before.kbps !== media.kbps || before.fps !== media.fps) applySenderParams();
    } else if (sharing) {
      var video = stream ? stream.getVideoTracks()[0] : null;
      if (video) {
        video.applyConstraints({
          width: { ideal: media.w }, height: { ideal: media.h }, frameRate: { ideal: media.fps, max: media.fps }
        }).catch(function () {});
        video.contentHint = media.fps >= 60 ? 'motion' : 'detail';
      }
      applySenderParams();
    } else {
      $('introNote').textContent = media.audio ? t('shareAudio') : '';
    }
  }

  // --- signalling ----------------------------------------------------------------

  function sendWs(message) {
    if (ws && ws.readyState === 1) ws.send(JSON.stringify(message));
  }

  function sendStatus(state, extra) {
    var message = { t: 'status', state: state };
    if (extra) Object.keys(extra).forEach(function (k) {
      message[k] = extra[k];
    });
    sendWs(message);
  }

  function connect() {
    if (finished || paused || ws) return;
    if (retryTimer) clearTimeout(retryTimer);
    retryTimer = 0;
    setPill(t('connecting'), 'warn');
    var socket = new WebSocket((location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host + '/ws');
    ws = socket;
    socket.onopen = function () {
      if (ws !== socket) return;
      everOpened = true;
      var join = { t: 'join', name: deviceLabel(navigator.userAgent, navigator.maxTouchPoints), password: token,
        role: page === 'cam' ? 'cam' : 'screen' };
      if (room) join.room = room;
      sendWs(join);
    };
    socket.onmessage = function (e) {
      if (ws === socket) onMessage(e.data);
    };
    socket.onclose = function () {
      if (ws !== socket) return;
      ws = null;
      joined = false;
      if (finished || paused) return;
      setPill(t('reconnecting'), 'warn');
      if (!everOpened) showStatus(t('noServer'));
      var wait = delay;
      delay = nextDelay(delay);
      retryTimer = setTimeout(connect, wait);
    };
  }

  function closeSocket() {
    if (!ws) return;
    var socket = ws;
    ws = null;
    joined = false;
    socket.close();
  }

  // Stops the page for good: no socket, no connection, a notice.
  function finish(titleKey, textKey, buttonKey, action) {
    finished = true;
    if (retryTimer) clearTimeout(retryTimer);
    retryTimer = 0;
    closePc();
    closeSocket();
    releaseAwake();
    showNotice(titleKey, t(textKey), buttonKey, action);
  }

  function onMessage(text) {
    var m = pages.parseMessage(text);
    if (!m) return;
    switch (m.t) {
      case 'joined':
        iceServers = Array.isArray(m.iceServers) ? m.iceServers : [];
        icePolicy = params.relay === '1' || m.icePolicy === 'relay' ? 'relay' : 'all';
        if (typeof m.kind === 'string' && m.kind) kind = m.kind;
        showKind();
        applyTally(m.tally);
        if (!mediaError) hideNotice();
        showStatus('');
        joined = true;
        delay = 1000;
        applyMedia(m.media);
        keepAwake();
        if (mediaError) {
          sendStatus('nomedia', { error: mediaError });
        } else if (page === 'screen' && !sharing) {
          sendStatus('idle');
          setPill(t('connected'), 'ok');
        }
        break;
      case 'error':
        if (m.code === 'password') {
          finish('linkGoneTitle', 'linkGoneText');
          return;
        }
        if (m.code === 'blocked') {
          showStatus(t('blocked'));
          delay = 60000;
        } else {
          showStatus(t('waitingHost'));
          delay = 5000;
        }
        if (ws) ws.close();
        break;
      case 'sdp':
        if (m.sdp && m.sdp.type === 'offer') {
          pendingOffer = m;
          answerOffer();
        }
        break;
      case 'ice':
        onIce(m);
        break;
      case 'tally':
        applyTally(m);
        break;
      case 'config':
        if (joined) applyMedia(m.media);
        break;
      case 'reconnect':
        closePc();
        if (ws) ws.close();
        break;
      case 'replaced':
        finish('replacedTitle', 'replacedText', 'reconnectBtn', function () {
          finished = false;
          delay = 1000;
          hideNotice();
          connect();
        });
        break;
      case 'ended':
        finish('endedTitle', 'endedText', 'retry', function () {
          location.reload();
        });
        break;
    }
  }

  function closePc() {
    restart.cancel();
    if (statsTimer) clearInterval(statsTimer);
    statsTimer = 0;
    lastFrames = null;
    pendingOffer = null;
    pendingIce = [];
    sid = null;
    if (!pc) return;
    var c = pc;
    pc = null;
    pages.closePeer(c);
    pipFrames = false;
    updatePip();
  }

  function onConnectionState(state) {
    restart.cancel();
    if (state === 'connected') {
      setPill(t('connected'), 'ok');
      showStatus('');
      keepAwake();
      startStats();
      if (media.ret && media.ret.enabled) sendStatus('pip', { on: !pipState.hidden });
    } else if (state === 'connecting' || state === 'disconnected') {
      setPill(t('reconnecting'), 'warn');
    } else if (state === 'failed') {
      setPill(t('reconnecting'), 'bad');
      restart.schedule();
    }
  }

  function makePc(number) {
    var c = new RTCPeerConnection({ iceServers: iceServers, bundlePolicy: 'max-bundle', iceTransportPolicy: icePolicy });
    pages.watchPeer(c, function () {
      return pc === c;
    }, {
      candidate: function (candidate) {
        sendWs({ t: 'ice', sid: number, candidate: candidate });
      },
      track: function (e) {
        if (e.track.kind !== 'video') return;
        var video = $('pipVideo');
        video.srcObject = new MediaStream([e.track]);
        video.onloadeddata = function () {
          pipFrames = true;
          updatePip();
        };
        if (video.play) video.play().catch(function () {});
      },
      state: onConnectionState
    });
    return c;
  }

  // Answers the newest offer once a video track exists.
  async function answerOffer() {
    if (!pendingOffer || answering || !stream || !stream.getVideoTracks().length) return;
    var m = pendingOffer;
    pendingOffer = null;
    answering = true;
    try {
      if (!pc || m.sid !== sid) {
        var queued = pendingIce.filter(function (x) {
          return x.sid === m.sid;
        });
        closePc();
        sid = m.sid;
        pendingIce = queued;
        pc = makePc(m.sid);
      }
      var c = pc;
      var sdp = String(m.sdp.sdp || '');
      if (page === 'cam') sdp = preferH264(sdp);
      await c.setRemoteDescription({ type: 'offer', sdp: sdp });
      var directions = offerDirections(sdp);
      var transceivers = c.getTransceivers();
      for (var i = 0; i < transceivers.length; ++i) {
        var tr = transceivers[i];
        var offered = directions[tr.mid];
        var receives = offered === 'sendrecv' || offered === 'sendonly';
        var trackKind = tr.receiver.track.kind;
        var track = stream ? stream.getTracks().filter(function (x) {
          return x.kind === trackKind;
        })[0] : null;
        if (track) {
          await tr.sender.replaceTrack(track);
          if (typeof tr.sender.setStreams === 'function') tr.sender.setStreams(stream);
          tr.direction = receives ? 'sendrecv' : 'sendonly';
        } else {
          tr.direction = receives ? 'recvonly' : 'inactive';
        }
      }
      var answer = await c.createAnswer();
      if (pc !== c) return;
      await c.setLocalDescription(answer);
      if (pc !== c) return;
      sendWs({ t: 'sdp', sid: m.sid, sdp: { type: 'answer', sdp: c.localDescription.sdp } });
      var later = pendingIce;
      pendingIce = [];
      later.forEach(function (x) {
        c.addIceCandidate(x.candidate).catch(function () {});
      });
      applySenderParams();
    } catch (e) {
    } finally {
      answering = false;
      if (pendingOffer) answerOffer();
    }
  }

  function onIce(m) {
    if (!m.candidate) return;
    if (pc && m.sid === sid && pc.remoteDescription) {
      pc.addIceCandidate(m.candidate).catch(function () {});
    } else if ((pc && m.sid === sid) || (pendingOffer && pendingOffer.sid === m.sid)) {
      pendingIce.push({ sid: m.sid, candidate: m.candidate });
    }
  }

  // --- statistics ------------------------------------------------------------------

  function startStats() {
    if (statsTimer) return;
    statsTimer = setInterval(function () {
      var c = pc;
      if (!c) return;
      c.getStats().then(function (report) {
        var out = null;
        var remote = null;
        var pair = null;
        var codecs = {};
        report.forEach(function (r) {
          if (r.type === 'outbound-rtp' && r.kind === 'video') out = r;
          else if (r.type === 'remote-inbound-rtp' && r.kind === 'video') remote = r;
          else if (r.type === 'candidate-pair' && r.state === 'succeeded' && (r.nominated || r.selected)) pair = r;
          else if (r.type === 'codec') codecs[r.id] = r.mimeType;
        });
        var frames = out ? Number(out.framesSent) || 0 : null;
        var fps = frames !== null && lastFrames !== null ? frames - lastFrames : 0;
        lastFrames = frames;
        if (pc !== c || c.connectionState !== 'connected') return;
        if (fps > 0 && fps < 10) setPill(t('slow'), 'warn');
        else setPill(t('connected'), 'ok');
        if (++statsCount % 5 !== 0) return;
        var track = stream ? stream.getVideoTracks()[0] : null;
        sendWs({
          t: 'diag',
          page: page,
          device: deviceLabel(navigator.userAgent, navigator.maxTouchPoints),
          orientation: window.innerWidth >= window.innerHeight ? 'landscape' : 'portrait',
          camera: track && typeof track.getSettings === 'function' ? track.getSettings() : {},
          wanted: { w: media.w, h: media.h, fps: media.fps, kbps: media.kbps, audio: media.audio },
          video: out ? {
            fps: fps, width: out.frameWidth, height: out.frameHeight, codec: codecs[out.codecId] || '',
            encoder: out.encoderImplementation || '', limitation: out.qualityLimitationReason || '',
            kbps: out.targetBitrate ? Math.round(out.targetBitrate / 1000) : 0
          } : null,
          route: pair ? (pair.localCandidateId || '') + '/' + (pair.remoteCandidateId || '') : '',
          rttMs: pair && pair.currentRoundTripTime !== undefined ? Math.round(pair.currentRoundTripTime * 1000) : -1,
          availableKbps: pair && pair.availableOutgoingBitrate ? Math.round(pair.availableOutgoingBitrate / 1000) : 0,
          loss: remote ? Number(remote.fractionLost) || 0 : 0,
          jitter: remote ? Number(remote.jitter) || 0 : 0
        });
      }).catch(function () {});
    }, 1000);
  }

  // --- start -----------------------------------------------------------------------

  function applyTexts() {
    document.documentElement.lang = lang === 'zh' ? 'zh-CN' : lang;
    document.title = appName;
    $('word').textContent = page === 'cam' ? 'CAM' : '';
    $('switchButton').textContent = t('switchCam');
    $('torchButton').textContent = t('torch');
    $('zoomLabel').textContent = t('zoom');
    $('stopButton').textContent = t('stopShare');
    $('pipShow').textContent = t('pipShow');
    $('pipHide').title = t('pipHide');
    $('pip').title = t('pipTap');
    $('rotateText').textContent = t('rotate');
    $('rotateOk').textContent = t('ok');
    $('introTitle').textContent = kind === 'PhoneScreen' ? t('phoneScreenTitle') : t('screenTitle');
    $('introLead').textContent = t('shareLead');
    $('shareButton').textContent = t('startShare');
    $('qualityLabel').textContent = qualityLabel(media);
    setPill(t('connecting'), 'warn');
  }

  function wire() {
    $('micButton').onclick = toggleMic;
    $('switchButton').onclick = switchCamera;
    $('torchButton').onclick = toggleTorch;
    $('zoom').oninput = function () {
      setZoom($('zoom').value);
    };
    $('stopButton').onclick = stopSharing;
    $('shareButton').onclick = share;
    $('pip').onclick = function (e) {
      if (e.target === $('pipHide')) return;
      pipState.big = !pipState.big;
      savePip();
      layoutPip();
    };
    $('pipHide').onclick = function () {
      setPipHidden(true);
    };
    $('pipShow').onclick = function () {
      setPipHidden(false);
    };
    $('rotateOk').onclick = function () {
      $('rotate').hidden = true;
      try {
        sessionStorage.setItem('zevoRotateOk', '1');
      } catch (e) {
      }
    };
    document.addEventListener('visibilitychange', keepAwake);
    document.addEventListener('pointerdown', keepAwake);
    window.addEventListener('resize', layoutPip);
    window.addEventListener('pagehide', function () {
      sendWs({ t: 'bye' });
    });
  }

  async function start() {
    applyTexts();
    wire();
    showKind();
    if (!route || !token) {
      finish('noLinkTitle', 'noLinkText');
      return;
    }
    var devices = navigator.mediaDevices;
    if (page === 'cam') {
      $('controls').hidden = false;
      $('switchButton').hidden = stampMode;
      var rotateOk = false;
      try {
        rotateOk = sessionStorage.getItem('zevoRotateOk') === '1';
      } catch (e) {
      }
      $('rotate').hidden = !phone || rotateOk;
      if (!devices || typeof devices.getUserMedia !== 'function') {
        finish('cameraTitle', window.isSecureContext ? 'noShare' : 'notSecure');
        return;
      }
      await startCamera();
      connect();
      return;
    }
    $('intro').hidden = false;
    $('introNote').textContent = media.audio ? t('shareAudio') : '';
    if (!stampMode && (!devices || typeof devices.getDisplayMedia !== 'function')) {
      mediaError = 'noshare';
      showNotice('noShareTitle', t(phone ? 'noShareMobile' : window.isSecureContext ? 'noShare' : 'notSecure'));
      connect();
      return;
    }
    $('shareButton').hidden = false;
    connect();
    if (params.autostart === '1') share();
  }

  start();
})();
