// How many SMS parts a text costs, so the desk sees before sending that a long message goes as several.
// Texts within the GSM 7-bit alphabet fit 160 characters in one part and 153 in each part of a longer one;
// any other character (an emoji, a curly quote) makes the whole text Unicode: 70, then 67 per part.

const GSM_BASIC =
  '@£$¥èéùìòÇ\nØø\rÅåΔ_ΦΓΛΩΠΨΣΘΞÆæßÉ !"#¤%&\'()*+,-./0123456789:;<=>?¡ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÑÜ§' +
  '¿abcdefghijklmnopqrstuvwxyzäöñüà';
// Sent as an escape and the character: two places each.
const GSM_EXTENDED = '^{}\\[~]|€\f';

function gsmLength(text) {
  let length = 0;
  for (const character of text) {
    if (GSM_BASIC.includes(character)) length += 1;
    else if (GSM_EXTENDED.includes(character)) length += 2;
    else return -1;
  }
  return length;
}

export function smsLength(text) {
  const value = String(text ?? '');
  const gsm = gsmLength(value);
  const unicode = gsm < 0;
  const length = unicode ? [...value].length : gsm;
  const [single, part] = unicode ? [70, 67] : [160, 153];
  const parts = length === 0 ? 0 : length <= single ? 1 : Math.ceil(length / part);
  return { length, parts, unicode };
}
