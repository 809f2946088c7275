// The guest page: a camera and microphone check, the join form, and the call
// screen with the return picture, the guest's own picture, chat, device
// settings and leave. It talks only to the server it came from (WebSocket
// "/ws"); the media go peer to peer with the call input's host page, which
// always makes the offer.
(function () {
  'use strict';

  // --- texts -----------------------------------------------------------------

  var TEXTS = {
    ko: {
      title: '통화에 참여하기', lead: '카메라와 마이크를 확인한 뒤 이름과 비밀번호를 넣고 참여하세요.',
      cameraOff: '카메라 꺼짐', permAllow: '카메라와 마이크를 허용해 주세요.', retry: '다시 시도',
      name: '이름', namePh: '방송에 보일 이름', password: '비밀번호', passwordPh: '받은 비밀번호',
      camera: '카메라', mic: '마이크', hint: '헤드폰을 쓰면 울림 없이 더 깨끗하게 들립니다.', join: '참여',
      waiting: '호스트가 연결하기를 기다리는 중…', chat: '채팅', close: '닫기', message: '메시지', send: '보내기',
      settings: '설정', echo: '에코 제거', noise: '잡음 억제', agc: '자동 음량 조절', apply: '적용', leave: '나가기',
      endedTitle: '통화가 끝났습니다', rejoin: '다시 참여', needName: '이름과 비밀번호를 넣어 주세요.',
      lostTitle: '연결이 끊겼습니다', lostText: '서버와의 연결이 끊어졌습니다. 다시 참여해 주세요.',
      noServer: '서버에 연결할 수 없습니다.', pillHost: '호스트 기다리는 중', joinedChat: '%1 통화에 참여했습니다.',
      cannotJoin: '참여할 수 없습니다.', replaced: '같은 비밀번호로 다른 참가자가 들어왔습니다.',
      hostEnded: '호스트가 통화를 끝냈습니다.', connected: '연결됨', reconnecting: '다시 연결하는 중…',
      failedRetry: '연결하지 못했습니다. 다시 시도하는 중…', slow: '연결됨 (느림)', leftTitle: '통화에서 나왔습니다',
      leftText: '언제든 다시 참여할 수 있습니다.',
      notSecure: '보안(HTTPS) 연결이 아니라서 브라우저가 카메라와 마이크를 막았습니다. 운영자에게 받은 https 링크를 여세요.',
      allowBrowser: '브라우저에서 카메라와 마이크를 허용해 주세요. (%1)',
      noMedia: '이 브라우저 또는 HTTPS가 아닌 주소에서는 카메라를 쓸 수 없습니다. 최신 Chrome, Edge, Safari 또는 Firefox를 쓰세요.'
    },
    en: {
      title: 'Join the call', lead: 'Check your camera and microphone, then enter your name and the password.',
      cameraOff: 'Camera off', permAllow: 'Please allow camera and microphone.', retry: 'Try again',
      name: 'Name', namePh: 'Name shown on air', password: 'Password', passwordPh: 'Password you received',
      camera: 'Camera', mic: 'Microphone', hint: 'Headphones give clearer sound without echo.', join: 'Join',
      waiting: 'Waiting for the host to connect…', chat: 'Chat', close: 'Close', message: 'Message', send: 'Send',
      settings: 'Settings', echo: 'Echo cancellation', noise: 'Noise suppression', agc: 'Automatic gain', apply: 'Apply',
      leave: 'Leave', endedTitle: 'The call has ended', rejoin: 'Join again', needName: 'Please enter your name and the password.',
      lostTitle: 'Connection lost', lostText: 'The connection to the server was lost. Please join again.',
      noServer: 'The server cannot be reached.', pillHost: 'Waiting for host', joinedChat: 'You joined the %1 call.',
      cannotJoin: 'You cannot join.', replaced: 'Someone else joined with the same password.',
      hostEnded: 'The host ended the call.', connected: 'Connected', reconnecting: 'Reconnecting…',
      failedRetry: 'Connection failed, retrying…', slow: 'Connected, but slow', leftTitle: 'You left the call',
      leftText: 'You can join again at any time.',
      notSecure: 'This address is not a secure (HTTPS) connection, so the browser blocks camera and microphone. Open the https link you received from the operator.',
      allowBrowser: 'Please allow camera and microphone in your browser. (%1)',
      noMedia: 'This browser, or an address without HTTPS, cannot use the camera. Use a current Chrome, Edge, Safari or Firefox.',
      err_blocked: 'Too many wrong passwords. Please try again later.', err_password: 'The password is not correct.',
      err_room: 'This link is not valid. Open it exactly as you received it.',
      err_offline: 'The host has not opened the call yet, or the connection to the host was interrupted. Trying again automatically…',
      err_auth: 'The operator key is not correct.'
    },
    ja: {
      title: '通話に参加', lead: 'カメラとマイクを確認してから、名前とパスワードを入力してください。',
      cameraOff: 'カメラオフ', permAllow: 'カメラとマイクを許可してください。', retry: '再試行',
      name: '名前', namePh: '放送に表示される名前', password: 'パスワード', passwordPh: '受け取ったパスワード',
      camera: 'カメラ', mic: 'マイク', hint: 'ヘッドホンを使うとエコーなしでクリアに聞こえます。', join: '参加',
      waiting: 'ホストの接続を待っています…', chat: 'チャット', close: '閉じる', message: 'メッセージ', send: '送信',
      settings: '設定', echo: 'エコー除去', noise: 'ノイズ抑制', agc: '自動音量調整', apply: '適用', leave: '退出',
      endedTitle: '通話は終了しました', rejoin: 'もう一度参加', needName: '名前とパスワードを入力してください。',
      lostTitle: '接続が切れました', lostText: 'サーバーとの接続が切れました。もう一度参加してください。',
      noServer: 'サーバーに接続できません。', pillHost: 'ホスト待ち', joinedChat: '%1 の通話に参加しました。',
      cannotJoin: '参加できません。', replaced: '同じパスワードで別の参加者が入りました。',
      hostEnded: 'ホストが通話を終了しました。', connected: '接続済み', reconnecting: '再接続中…',
      failedRetry: '接続に失敗しました。再試行中…', slow: '接続済み(低速)', leftTitle: '通話から退出しました',
      leftText: 'いつでも再参加できます。',
      notSecure: 'このアドレスは安全な (HTTPS) 接続ではないため、ブラウザがカメラとマイクをブロックしています。オペレーターから受け取った https リンクを開いてください。',
      allowBrowser: 'ブラウザでカメラとマイクを許可してください。(%1)',
      noMedia: 'このブラウザ、または HTTPS でないアドレスではカメラを使えません。最新の Chrome、Edge、Safari、Firefox を使ってください。',
      err_blocked: 'パスワードの誤りが多すぎます。しばらくしてから再試行してください。', err_password: 'パスワードが正しくありません。',
      err_room: 'リンクが無効です。受け取ったとおりに開いてください。',
      err_offline: 'ホストがまだ通話を開いていないか、ホストとの接続が中断されました。自動で再試行しています…',
      err_auth: 'オペレーターキーが正しくありません。'
    },
    zh: {
      title: '加入通话', lead: '检查摄像头和麦克风,然后输入名字和密码。',
      cameraOff: '摄像头已关闭', permAllow: '请允许使用摄像头和麦克风。', retry: '重试',
      name: '名字', namePh: '直播中显示的名字', password: '密码', passwordPh: '收到的密码',
      camera: '摄像头', mic: '麦克风', hint: '使用耳机可以避免回声,声音更清晰。', join: '加入',
      waiting: '正在等待主持人连接…', chat: '聊天', close: '关闭', message: '消息', send: '发送',
      settings: '设置', echo: '回声消除', noise: '降噪', agc: '自动增益', apply: '应用', leave: '离开',
      endedTitle: '通话已结束', rejoin: '重新加入', needName: '请输入名字和密码。',
      lostTitle: '连接已断开', lostText: '与服务器的连接已断开。请重新加入。',
      noServer: '无法连接到服务器。', pillHost: '等待主持人', joinedChat: '你已加入 %1 通话。',
      cannotJoin: '无法加入。', replaced: '有人使用相同的密码加入了。',
      hostEnded: '主持人结束了通话。', connected: '已连接', reconnecting: '正在重新连接…',
      failedRetry: '连接失败,正在重试…', slow: '已连接,但速度慢', leftTitle: '你已离开通话',
      leftText: '你可以随时重新加入。',
      notSecure: '此地址不是安全 (HTTPS) 连接,浏览器阻止了摄像头和麦克风。请打开操作员给你的 https 链接。',
      allowBrowser: '请在浏览器中允许使用摄像头和麦克风。(%1)',
      noMedia: '此浏览器或非 HTTPS 地址无法使用摄像头。请使用最新的 Chrome、Edge、Safari 或 Firefox。',
      err_blocked: '密码错误次数过多,请稍后再试。', err_password: '密码不正确。',
      err_room: '链接无效。请按收到的原样打开。',
      err_offline: '主持人尚未打开通话,或与主持人的连接中断。正在自动重试…',
      err_auth: '操作员密钥不正确。'
    },
    de: {
      title: 'Am Anruf teilnehmen', lead: 'Prüfe Kamera und Mikrofon, gib dann deinen Namen und das Passwort ein.',
      cameraOff: 'Kamera aus', permAllow: 'Bitte Kamera und Mikrofon erlauben.', retry: 'Erneut versuchen',
      name: 'Name', namePh: 'Name in der Sendung', password: 'Passwort', passwordPh: 'Erhaltenes Passwort',
      camera: 'Kamera', mic: 'Mikrofon', hint: 'Mit Kopfhörern klingt es klarer und ohne Echo.', join: 'Teilnehmen',
      waiting: 'Warte, bis der Host verbindet…', chat: 'Chat', close: 'Schließen', message: 'Nachricht', send: 'Senden',
      settings: 'Einstellungen', echo: 'Echounterdrückung', noise: 'Rauschunterdrückung', agc: 'Automatische Lautstärke',
      apply: 'Übernehmen', leave: 'Verlassen', endedTitle: 'Der Anruf ist beendet', rejoin: 'Erneut teilnehmen',
      needName: 'Bitte gib deinen Namen und das Passwort ein.', lostTitle: 'Verbindung verloren',
      lostText: 'Die Verbindung zum Server ist abgebrochen. Bitte nimm erneut teil.',
      noServer: 'Der Server ist nicht erreichbar.', pillHost: 'Warte auf Host', joinedChat: 'Du nimmst am Anruf von %1 teil.',
      cannotJoin: 'Teilnahme nicht möglich.', replaced: 'Jemand anderes ist mit demselben Passwort beigetreten.',
      hostEnded: 'Der Host hat den Anruf beendet.', connected: 'Verbunden', reconnecting: 'Verbinde erneut…',
      failedRetry: 'Verbindung fehlgeschlagen, neuer Versuch…', slow: 'Verbunden, aber langsam',
      leftTitle: 'Du hast den Anruf verlassen', leftText: 'Du kannst jederzeit wieder teilnehmen.',
      notSecure: 'Diese Adresse ist keine sichere (HTTPS) Verbindung, daher blockiert der Browser Kamera und Mikrofon. Öffne den https-Link, den du vom Operator erhalten hast.',
      allowBrowser: 'Bitte erlaube Kamera und Mikrofon im Browser. (%1)',
      noMedia: 'Dieser Browser oder eine Adresse ohne HTTPS kann die Kamera nicht nutzen. Verwende ein aktuelles Chrome, Edge, Safari oder Firefox.',
      err_blocked: 'Zu viele falsche Passwörter. Bitte versuche es später erneut.', err_password: 'Das Passwort ist nicht korrekt.',
      err_room: 'Der Link ist ungültig. Öffne ihn genau so, wie du ihn erhalten hast.',
      err_offline: 'Der Host hat den Anruf noch nicht geöffnet oder die Verbindung zum Host wurde unterbrochen. Neuer Versuch läuft automatisch…',
      err_auth: 'Der Operator-Schlüssel ist nicht korrekt.'
    },
    fr: {
      title: "Rejoindre l'appel", lead: 'Vérifiez la caméra et le micro, puis saisissez votre nom et le mot de passe.',
      cameraOff: 'Caméra coupée', permAllow: 'Veuillez autoriser la caméra et le micro.', retry: 'Réessayer',
      name: 'Nom', namePh: "Nom affiché à l'antenne", password: 'Mot de passe', passwordPh: 'Mot de passe reçu',
      camera: 'Caméra', mic: 'Micro', hint: 'Avec un casque, le son est plus clair et sans écho.', join: 'Rejoindre',
      waiting: "En attente de la connexion de l'hôte…", chat: 'Discussion', close: 'Fermer', message: 'Message', send: 'Envoyer',
      settings: 'Réglages', echo: "Suppression de l'écho", noise: 'Réduction du bruit', agc: 'Gain automatique',
      apply: 'Appliquer', leave: 'Quitter', endedTitle: "L'appel est terminé", rejoin: 'Rejoindre à nouveau',
      needName: 'Veuillez saisir votre nom et le mot de passe.', lostTitle: 'Connexion perdue',
      lostText: 'La connexion au serveur a été perdue. Veuillez rejoindre à nouveau.',
      noServer: 'Le serveur est injoignable.', pillHost: "En attente de l'hôte", joinedChat: "Vous avez rejoint l'appel %1.",
      cannotJoin: 'Impossible de rejoindre.', replaced: "Quelqu'un d'autre a rejoint avec le même mot de passe.",
      hostEnded: "L'hôte a terminé l'appel.", connected: 'Connecté', reconnecting: 'Reconnexion…',
      failedRetry: 'Échec de la connexion, nouvel essai…', slow: 'Connecté, mais lent', leftTitle: "Vous avez quitté l'appel",
      leftText: 'Vous pouvez rejoindre à tout moment.',
      notSecure: "Cette adresse n'est pas une connexion sécurisée (HTTPS) : le navigateur bloque la caméra et le micro. Ouvrez le lien https reçu de l'opérateur.",
      allowBrowser: 'Veuillez autoriser la caméra et le micro dans le navigateur. (%1)',
      noMedia: 'Ce navigateur, ou une adresse sans HTTPS, ne peut pas utiliser la caméra. Utilisez un Chrome, Edge, Safari ou Firefox récent.',
      err_blocked: 'Trop de mots de passe erronés. Réessayez plus tard.', err_password: "Le mot de passe n'est pas correct.",
      err_room: "Le lien n'est pas valide. Ouvrez-le exactement tel que vous l'avez reçu.",
      err_offline: "L'hôte n'a pas encore ouvert l'appel, ou la connexion à l'hôte a été interrompue. Nouvel essai automatique…",
      err_auth: "La clé de l'opérateur n'est pas correcte."
    },
    es: {
      title: 'Unirse a la llamada', lead: 'Comprueba la cámara y el micrófono y escribe tu nombre y la contraseña.',
      cameraOff: 'Cámara apagada', permAllow: 'Permite la cámara y el micrófono.', retry: 'Reintentar',
      name: 'Nombre', namePh: 'Nombre que se verá en emisión', password: 'Contraseña', passwordPh: 'Contraseña recibida',
      camera: 'Cámara', mic: 'Micrófono', hint: 'Con auriculares se oye más claro y sin eco.', join: 'Unirse',
      waiting: 'Esperando a que el anfitrión conecte…', chat: 'Chat', close: 'Cerrar', message: 'Mensaje', send: 'Enviar',
      settings: 'Ajustes', echo: 'Cancelación de eco', noise: 'Supresión de ruido', agc: 'Ganancia automática',
      apply: 'Aplicar', leave: 'Salir', endedTitle: 'La llamada ha terminado', rejoin: 'Volver a unirse',
      needName: 'Escribe tu nombre y la contraseña.', lostTitle: 'Conexión perdida',
      lostText: 'Se perdió la conexión con el servidor. Vuelve a unirte.',
      noServer: 'No se puede conectar con el servidor.', pillHost: 'Esperando al anfitrión', joinedChat: 'Te has unido a la llamada de %1.',
      cannotJoin: 'No puedes unirte.', replaced: 'Otra persona se unió con la misma contraseña.',
      hostEnded: 'El anfitrión terminó la llamada.', connected: 'Conectado', reconnecting: 'Reconectando…',
      failedRetry: 'La conexión falló, reintentando…', slow: 'Conectado, pero lento', leftTitle: 'Has salido de la llamada',
      leftText: 'Puedes volver a unirte cuando quieras.',
      notSecure: 'Esta dirección no es una conexión segura (HTTPS), así que el navegador bloquea la cámara y el micrófono. Abre el enlace https que te dio el operador.',
      allowBrowser: 'Permite la cámara y el micrófono en el navegador. (%1)',
      noMedia: 'Este navegador, o una dirección sin HTTPS, no puede usar la cámara. Usa un Chrome, Edge, Safari o Firefox actual.',
      err_blocked: 'Demasiadas contraseñas incorrectas. Inténtalo más tarde.', err_password: 'La contraseña no es correcta.',
      err_room: 'El enlace no es válido. Ábrelo exactamente como lo recibiste.',
      err_offline: 'El anfitrión aún no ha abierto la llamada o se interrumpió la conexión con él. Reintentando automáticamente…',
      err_auth: 'La clave del operador no es correcta.'
    }
  };

  var pages = window.zevoPages;
  var chooseLanguage = pages.chooseLanguage;
  var readParams = pages.readParams;

  function textIn(lang, key) {
    return pages.textIn(TEXTS, lang, key);
  }

  // What a guest reads for a server's error: Korean guests the server's own
  // text, the others the text of the code in their language.
  function errorTextIn(lang, code, message) {
    var own = typeof message === 'string' && message ? message : textIn(lang, 'cannotJoin');
    if (lang === 'ko') return own;
    var key = 'err_' + String(code || '');
    return Object.prototype.hasOwnProperty.call(TEXTS.en, key) ? textIn(lang, key) : own;
  }

  // The room of a copy served by the relay ("/j/<room>"), in lower case.
  function roomFromPath(path) {
    var m = /^\/j\/([A-Za-z0-9]+)\/?$/.exec(String(path || ''));
    return m ? m[1].toLowerCase() : '';
  }

  // Stereo Opus at 64 kbit/s on the answer's Opus 48000/2 payload.
  function opusAnswer(sdp) {
    return pages.opusStereo(String(sdp).split('\r\n')).join('\r\n');
  }

  function meterWidth(peak) {
    return Math.min(100, Math.round(Math.sqrt(Math.max(0, peak)) * 100));
  }

  window.zevoGuest = {
    chooseLanguage: chooseLanguage,
    text: textIn,
    errorText: errorTextIn,
    readParams: readParams,
    roomFromPath: roomFromPath,
    opusAnswer: opusAnswer,
    meterWidth: meterWidth
  };

  // --- page state --------------------------------------------------------------

  var params = readParams(location.search, location.hash);
  var room = roomFromPath(location.pathname);
  var lang = chooseLanguage(params.lang ? [params.lang] : navigator.languages || [navigator.language]);
  var appName = document.body.getAttribute('data-app') || '';
  var stampMode = params.stamp === '1';
  var relayOnly = params.relay === '1';

  var ws = null;
  var joined = false;
  var leaving = false;
  var errorShown = false;
  var retryTimer = 0;
  var localStream = null;
  var pc = null;
  var sid = null;
  var pendingIce = [];
  var iceServers = [];
  var maxKbps = 0;
  var lowLatency = false;
  var restart = pages.restarter(function () {
    sendWs({ t: 'restart' });
  }, 3000);
  var statsTimer = 0;
  var lastDecoded = null;
  var meterTimer = 0;
  var meterContext = null;
  var stampTimer = 0;
  var chosenCamera = '';
  var chosenMic = '';

  function t(key) {
    return textIn(lang, key);
  }
  function $(id) {
    return document.getElementById(id);
  }

  function applyTexts() {
    document.documentElement.lang = lang === 'zh' ? 'zh-CN' : lang;
    document.title = appName + ' CONNECT';
    Array.prototype.forEach.call(document.querySelectorAll('[data-t]'), function (node) {
      var text = t(node.getAttribute('data-t'));
      if (node.tagName === 'INPUT' || node.tagName === 'TEXTAREA') {
        node.placeholder = text;
        node.setAttribute('aria-label', text);
      } else if (node.children.length) {
        var first = node.firstChild;
        if (first && first.nodeType === 3) first.nodeValue = text;
        else node.insertBefore(document.createTextNode(text), first);
      } else {
        node.textContent = text;
      }
    });
  }

  function showScreen(name) {
    ['join', 'call', 'ended'].forEach(function (id) {
      $(id).hidden = id !== name;
    });
  }

  function setPill(text, look) {
    var pill = $('pill');
    pill.hidden = false;
    pill.textContent = text;
    pill.className = 'pill ' + look;
  }

  function showJoinError(text) {
    var box = $('joinError');
    box.textContent = text;
    box.hidden = !text;
    errorShown = !!text;
  }

  function showRetry(text) {
    $('mediaError').textContent = text;
    $('retryRow').hidden = false;
  }

  // --- local media -------------------------------------------------------------

  function stopLocal() {
    if (localStream) localStream.getTracks().forEach(function (track) {
      track.stop();
    });
    localStream = null;
    if (meterTimer) clearInterval(meterTimer);
    meterTimer = 0;
    if (stampTimer) clearInterval(stampTimer);
    stampTimer = 0;
  }

  // The time-stamped test picture in place of the camera.
  function stampTrack() {
    var stamp = pages.stampTrack(1280, 720, 30);
    stampTimer = stamp.timer;
    return stamp.track;
  }

  function startMeter(stream) {
    if (!stream.getAudioTracks().length || typeof AudioContext !== 'function') return;
    try {
      if (!meterContext) meterContext = new AudioContext();
      var source = meterContext.createMediaStreamSource(stream);
      var analyser = meterContext.createAnalyser();
      analyser.fftSize = 512;
      source.connect(analyser);
      var data = new Float32Array(512);
      meterTimer = setInterval(function () {
        analyser.getFloatTimeDomainData(data);
        var peak = 0;
        for (var i = 0; i < data.length; ++i) peak = Math.max(peak, Math.abs(data[i]));
        $('level').style.width = meterWidth(peak) + '%';
      }, 80);
    } catch (e) {
    }
  }

  function fillDevices() {
    if (!navigator.mediaDevices.enumerateDevices) return Promise.resolve();
    return navigator.mediaDevices.enumerateDevices().then(function (devices) {
      var current = {};
      if (localStream) localStream.getTracks().forEach(function (track) {
        var s = track.getSettings ? track.getSettings() : {};
        current[track.kind] = s.deviceId || '';
      });
      [['videoinput', ['camera', 'camera2'], 'video', 'camera'], ['audioinput', ['mic', 'mic2'], 'audio', 'mic']].forEach(function (row) {
        row[1].forEach(function (id) {
          var select = $(id);
          select.textContent = '';
          var n = 0;
          devices.forEach(function (d) {
            if (d.kind !== row[0]) return;
            ++n;
            var option = document.createElement('option');
            option.value = d.deviceId;
            option.textContent = d.label || t(row[3]) + ' ' + n;
            if (d.deviceId && d.deviceId === current[row[2]]) option.selected = true;
            select.appendChild(option);
          });
        });
      });
    }).catch(function () {});
  }

  async function startMedia() {
    stopLocal();
    $('retryRow').hidden = true;
    var audio = {
      echoCancellation: $('echo').checked,
      noiseSuppression: $('noise').checked,
      autoGainControl: $('agc').checked,
      channelCount: { ideal: 2 },
      sampleRate: 48000
    };
    if (chosenMic) audio.deviceId = { exact: chosenMic };
    var video = { width: { ideal: 1280 }, height: { ideal: 720 }, frameRate: { ideal: 30 } };
    if (chosenCamera) video.deviceId = { exact: chosenCamera };
    var stream;
    try {
      stream = await navigator.mediaDevices.getUserMedia(stampMode ? { audio: audio } : { audio: audio, video: video });
    } catch (first) {
      try {
        stream = await navigator.mediaDevices.getUserMedia({ audio: audio });
      } catch (e) {
        showRetry(window.isSecureContext ? t('allowBrowser').replace('%1', e && e.name ? e.name : String(e)) : t('notSecure'));
        return false;
      }
    }
    if (stampMode) stream.addTrack(stampTrack());
    localStream = stream;
    $('preview').srcObject = stream;
    $('self').srcObject = stream;
    $('cameraOff').hidden = stream.getVideoTracks().length > 0;
    await fillDevices();
    startMeter(stream);
    return true;
  }

  // New devices while in a call: the new tracks go into the existing
  // senders, no new offer.
  async function switchDevices() {
    var ok = await startMedia();
    if (!ok || !pc) return;
    pc.getTransceivers().forEach(function (tr) {
      var kind = tr.receiver.track.kind;
      var track = localStream.getTracks().filter(function (x) {
        return x.kind === kind;
      })[0];
      if (track && tr.sender) tr.sender.replaceTrack(track).catch(function () {});
    });
    syncButtons();
  }

  // --- signalling ----------------------------------------------------------------

  function sendWs(message) {
    if (ws && ws.readyState === 1) ws.send(JSON.stringify(message));
  }

  function join() {
    if (ws && (ws.readyState === 0 || ws.readyState === 1)) return;
    if (retryTimer) clearTimeout(retryTimer);
    retryTimer = 0;
    var name = $('name').value.trim();
    var password = $('password').value.trim();
    if (!name || !password) {
      showJoinError(t('needName'));
      return;
    }
    try {
      localStorage.setItem('callName', name);
    } catch (e) {
    }
    $('joinButton').disabled = true;
    leaving = false;
    var socket = new WebSocket((location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host + '/ws');
    ws = socket;
    socket.onopen = function () {
      var message = { t: 'join', name: name, password: password };
      if (room) message.room = room;
      sendWs(message);
    };
    socket.onmessage = function (e) {
      if (ws === socket) onMessage(e.data);
    };
    socket.onclose = function () {
      if (ws !== socket) return;
      ws = null;
      $('joinButton').disabled = false;
      if (leaving) return;
      if (joined) {
        endCall('lostTitle', 'lostText');
        return;
      }
      if (!errorShown) showJoinError(t('noServer'));
    };
  }

  function addChat(from, text, system) {
    var line = document.createElement('div');
    if (system) {
      line.className = 'system';
      line.textContent = text;
    } else {
      var who = document.createElement('b');
      who.textContent = from;
      line.appendChild(who);
      line.appendChild(document.createTextNode(' ' + text));
    }
    $('chatLines').appendChild(line);
    $('chatLines').scrollTop = $('chatLines').scrollHeight;
    if (!system && $('chatPanel').hidden) $('unread').hidden = false;
  }

  function onMessage(text) {
    var m = pages.parseMessage(text);
    if (!m) return;
    switch (m.t) {
      case 'joined':
        iceServers = Array.isArray(m.iceServers) ? m.iceServers : [];
        maxKbps = Number(m.maxKbps) || 0;
        lowLatency = m.lowLatency === true;
        joined = true;
        showJoinError('');
        showScreen('call');
        $('waiting').hidden = false;
        setPill(t('pillHost'), 'warn');
        addChat('', t('joinedChat').replace('%1', m.app || appName), true);
        break;
      case 'error':
        $('joinButton').disabled = false;
        showJoinError(errorTextIn(lang, m.code, m.message));
        if (ws) ws.close();
        if (m.code === 'offline' && !joined) retryTimer = setTimeout(join, 5000);
        break;
      case 'replaced':
        endCall('lostTitle', 'replaced');
        break;
      case 'ended':
        endCall('endedTitle', 'hostEnded');
        break;
      case 'sdp':
        if (m.sdp && m.sdp.type === 'offer') onOffer(m).catch(function () {});
        break;
      case 'ice':
        onIce(m);
        break;
      case 'chat':
        addChat(String(m.from || ''), String(m.text || ''), false);
        break;
    }
  }

  function closePc() {
    if (!pc) return;
    var c = pc;
    pc = null;
    pages.closePeer(c);
  }

  function onConnectionState(state) {
    restart.cancel();
    if (state === 'connected') {
      $('waiting').hidden = true;
      setPill(t('connected'), 'ok');
      startStats();
    } else if (state === 'connecting' || state === 'disconnected') {
      setPill(t('reconnecting'), 'warn');
    } else if (state === 'failed') {
      setPill(t('failedRetry'), 'bad');
      restart.schedule();
    }
  }

  function makePc(number) {
    var c = new RTCPeerConnection({
      iceServers: iceServers,
      bundlePolicy: 'max-bundle',
      iceTransportPolicy: relayOnly ? 'relay' : 'all'
    });
    pages.watchPeer(c, function () {
      return pc === c;
    }, {
      candidate: function (candidate) {
        sendWs({ t: 'ice', sid: number, candidate: candidate });
      },
      track: function (e) {
        var video = $('program');
        var stream = video.srcObject instanceof MediaStream ? video.srcObject : new MediaStream();
        pages.replaceTrack(stream, e.track);
        if (video.srcObject !== stream) video.srcObject = stream;
        video.play().catch(function () {});
        if (lowLatency && e.receiver) {
          try {
            e.receiver.jitterBufferTarget = 0;
          } catch (x) {
          }
        }
      },
      state: onConnectionState
    });
    return c;
  }

  async function onOffer(m) {
    var number = m.sid;
    if (!pc || number !== sid) {
      closePc();
      sid = number;
      pendingIce = [];
      pc = makePc(number);
    }
    var c = pc;
    await c.setRemoteDescription({ type: 'offer', sdp: String(m.sdp.sdp || '') });
    var transceivers = c.getTransceivers();
    for (var i = 0; i < transceivers.length; ++i) {
      var tr = transceivers[i];
      var kind = tr.receiver.track.kind;
      var track = localStream ? localStream.getTracks().filter(function (x) {
        return x.kind === kind;
      })[0] : null;
      if (track) {
        await tr.sender.replaceTrack(track);
        if (typeof tr.sender.setStreams === 'function') tr.sender.setStreams(localStream);
        tr.direction = 'sendrecv';
      } else {
        tr.direction = 'recvonly';
      }
    }
    var answer = await c.createAnswer();
    if (pc !== c || number !== sid) return;
    await c.setLocalDescription({ type: 'answer', sdp: opusAnswer(answer.sdp) });
    if (pc !== c || number !== sid) return;
    sendWs({ t: 'sdp', sid: number, sdp: { type: 'answer', sdp: c.localDescription.sdp } });
    var queued = pendingIce;
    pendingIce = [];
    queued.forEach(function (candidate) {
      c.addIceCandidate(candidate).catch(function () {});
    });
    if (maxKbps > 0) {
      c.getSenders().forEach(function (sender) {
        if (!sender.track || sender.track.kind !== 'video') return;
        var p = sender.getParameters();
        if (!p.encodings || !p.encodings.length) return;
        p.encodings[0].maxBitrate = maxKbps * 1000;
        sender.setParameters(p).catch(function () {});
      });
    }
  }

  function onIce(m) {
    if (!m.candidate || m.sid !== sid) return;
    if (pc && pc.remoteDescription) pc.addIceCandidate(m.candidate).catch(function () {});
    else pendingIce.push(m.candidate);
  }

  // Inside the program's own web host (the loop-back test guest) the page
  // hands its statistics to the program once a second.
  function postStats(c, fps, video, audio, pair) {
    var bridge = (window.chrome && window.chrome.webview) || window.__zevoWebView;
    if (!bridge) return;
    bridge.postMessage(JSON.stringify({
      t: 'guest-stats',
      state: c.connectionState,
      fps: fps,
      width: video ? Number(video.frameWidth) || 0 : 0,
      height: video ? Number(video.frameHeight) || 0 : 0,
      videoPacketsLost: video ? Number(video.packetsLost) || 0 : 0,
      audioPackets: audio ? Number(audio.packetsReceived) || 0 : 0,
      rttMs: pair && pair.currentRoundTripTime !== undefined
        ? Math.round(Number(pair.currentRoundTripTime) * 1000) : -1
    }));
  }

  function startStats() {
    if (statsTimer) return;
    statsTimer = setInterval(function () {
      var c = pc;
      if (!c) return;
      c.getStats().then(function (report) {
        var decoded = null;
        var video = null;
        var audio = null;
        var pair = null;
        report.forEach(function (r) {
          if (r.type === 'inbound-rtp' && r.kind === 'video') {
            decoded = Number(r.framesDecoded) || 0;
            video = r;
          } else if (r.type === 'inbound-rtp' && r.kind === 'audio') {
            audio = r;
          } else if (r.type === 'candidate-pair' && r.state === 'succeeded' && (r.nominated || r.selected)) {
            pair = r;
          }
        });
        var fps = decoded !== null && lastDecoded !== null ? decoded - lastDecoded : 0;
        lastDecoded = decoded;
        postStats(c, fps, video, audio, pair);
        if (pc !== c || c.connectionState !== 'connected') return;
        if (fps > 0 && fps < 10) setPill(t('slow'), 'warn');
        else setPill(t('connected'), 'ok');
      }).catch(function () {});
    }, 1000);
  }

  function endCall(titleKey, textKey) {
    leaving = true;
    joined = false;
    restart.cancel();
    if (statsTimer) clearInterval(statsTimer);
    statsTimer = 0;
    lastDecoded = null;
    closePc();
    sid = null;
    pendingIce = [];
    if (ws) {
      var socket = ws;
      ws = null;
      socket.close();
    }
    $('joinButton').disabled = false;
    $('program').srcObject = null;
    $('pill').hidden = true;
    $('chatPanel').hidden = true;
    $('settingsPanel').hidden = true;
    $('endedTitle').textContent = t(titleKey);
    $('endedText').textContent = t(textKey);
    showScreen('ended');
  }

  // --- controls ----------------------------------------------------------------

  function syncButtons() {
    [['micButton', 'audio'], ['camButton', 'video']].forEach(function (row) {
      var tracks = localStream ? localStream.getTracks().filter(function (x) {
        return x.kind === row[1];
      }) : [];
      var on = tracks.length > 0 && tracks.every(function (x) {
        return x.enabled;
      });
      $(row[0]).className = on ? 'on' : 'off';
    });
  }

  function toggle(kind) {
    if (!localStream) return;
    localStream.getTracks().forEach(function (track) {
      if (track.kind === kind) track.enabled = !track.enabled;
    });
    syncButtons();
  }

  function sendChat() {
    var box = $('chatText');
    var text = box.value.trim().slice(0, 500);
    if (!text) return;
    sendWs({ t: 'chat', text: text });
    addChat($('name').value.trim(), text, false);
    box.value = '';
  }

  function openPanel(id) {
    var other = id === 'chatPanel' ? 'settingsPanel' : 'chatPanel';
    $(other).hidden = true;
    $(id).hidden = !$(id).hidden;
    if (id === 'chatPanel' && !$(id).hidden) $('unread').hidden = true;
  }

  function wire() {
    $('joinButton').onclick = join;
    $('retry').onclick = function () {
      startMedia();
    };
    $('camera').onchange = function () {
      chosenCamera = $('camera').value;
      startMedia();
    };
    $('mic').onchange = function () {
      chosenMic = $('mic').value;
      startMedia();
    };
    $('micButton').onclick = function () {
      toggle('audio');
    };
    $('camButton').onclick = function () {
      toggle('video');
    };
    $('chatButton').onclick = function () {
      openPanel('chatPanel');
    };
    $('settingsButton').onclick = function () {
      openPanel('settingsPanel');
    };
    $('chatClose').onclick = function () {
      $('chatPanel').hidden = true;
    };
    $('settingsClose').onclick = function () {
      $('settingsPanel').hidden = true;
    };
    $('chatSend').onclick = sendChat;
    $('chatText').onkeydown = function (e) {
      if (e.key === 'Enter') sendChat();
    };
    $('apply').onclick = function () {
      chosenCamera = $('camera2').value;
      chosenMic = $('mic2').value;
      switchDevices();
    };
    $('leaveButton').onclick = function () {
      sendWs({ t: 'bye' });
      endCall('leftTitle', 'leftText');
    };
    $('rejoin').onclick = function () {
      showScreen('join');
      startMedia();
    };
    window.addEventListener('pagehide', function () {
      sendWs({ t: 'bye' });
    });
  }

  async function start() {
    applyTexts();
    wire();
    showScreen('join');
    var stored = '';
    try {
      stored = localStorage.getItem('callName') || '';
    } catch (e) {
    }
    $('password').value = params.p || '';
    $('name').value = params.name || stored;
    if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) {
      showRetry(t('noMedia'));
      $('retry').hidden = true;
    } else {
      await startMedia();
      syncButtons();
    }
    if (params.autojoin === '1') join();
  }

  start();
})();
