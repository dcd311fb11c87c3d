// The papers a receipt prints on, and how the receipt page in its frame is fitted to each. The page comes
// from the server as it is; everything here is a style sheet (and, for A4, one line of club details) added
// inside the frame, so the server's receipt stays the one source of what a receipt says.

export const PAPERS = [
  { id: '80mm', label: '80 mm', hint: '80 mm receipt roll' },
  { id: '58mm', label: '58 mm', hint: '58 mm receipt roll' },
  { id: 'a4', label: 'A4', hint: 'A4 page (office printer)' },
];
export const DEFAULT_PAPER = '80mm';

// Narrows the receipt card to the roll and drops the screen margins.
function rollStyle(widthMm) {
  const small = widthMm < 70;
  return `@page{size:${widthMm}mm auto;margin:2mm}@media print{body{padding:0!important}.gf-rcpt{max-width:none!important;width:${
    widthMm - 4
  }mm!important;padding:0!important;border:0!important;font-size:${small ? 10 : 12}px!important}.gf-qr-wrap svg{width:${
    small ? 30 : 38
  }mm!important;height:auto!important}}`;
}

// A page-wide receipt for an office printer: the club's letterhead across the top with the receipt kind at
// the right, the details in two columns, the total and validity across the page, the check-in code beside
// its label, the footer last.
const A4_STYLE = `@page{size:A4;margin:14mm 16mm}@media print{
html,body{background:#fff!important}
body{padding:0!important}
.gf-rcpt{max-width:none!important;width:100%!important;padding:0!important;border:0!important;border-radius:0!important;font-family:Inter,system-ui,sans-serif!important;font-size:10.5pt!important;line-height:1.45!important;display:grid!important;grid-template-columns:1fr 1fr;column-gap:10mm}
.gf-rcpt-hdr,.gf-valid-box,.gf-tot,.gf-qr-wrap,.gf-foot{grid-column:1/-1}
.gf-rcpt-hdr{display:grid;grid-template-columns:1fr auto;column-gap:10mm;text-align:left!important;padding-bottom:5mm!important;margin-bottom:5mm!important;border-bottom-width:3px!important}
.gf-rcpt-hdr>*{grid-column:1}
.gf-rcpt-hdr>div:not(.gf-sub){margin:0 0 2mm!important}
.gf-rcpt-club{font-size:20pt!important}
.gf-sub{font-size:10pt!important}
.gf-pill{grid-column:2!important;grid-row:1/span 6;align-self:start;justify-self:end;margin:0!important;padding:2mm 4mm!important;font-size:11pt!important}
.gf-kv{display:grid!important;grid-template-columns:34mm 1fr;padding:2mm 0!important;border-bottom:1px solid #e2e8f0!important}
.gf-kv strong{text-align:left!important}
.gf-valid-box{margin:5mm 0 0!important;padding:3mm 5mm!important;text-align:left!important}
.gf-valid-box span{display:inline!important;margin-right:4mm}
.gf-tot{margin:5mm 0!important;padding:3mm 0!important;font-size:15pt!important}
.gf-qr-wrap{display:grid;grid-template-columns:32mm 1fr;column-gap:6mm;align-items:center;text-align:left!important;margin:5mm 0 0!important;padding:4mm!important}
.gf-qr-wrap svg{grid-column:1;grid-row:1/span 2;width:32mm!important;height:auto!important}
.gf-qr-wrap>div{grid-column:2;align-self:end}
.gf-qr-wrap>div.gf-qr-code{align-self:start;margin-top:1.5mm!important}
.gf-foot{text-align:left!important;margin-top:8mm!important;font-size:9.5pt!important}
.zevaro-letterhead{display:block!important}
}`;

export function paperStyle(paper) {
  if (paper === 'a4') return A4_STYLE;
  return rollStyle(paper === '58mm' ? 58 : 80);
}

// Fits the server's receipt page to this window: its own print and text buttons go (the dialog has them
// already), the card keeps to a phone's width, and the club's address and tagline, which a till roll
// leaves out, wait for an A4 print.
export function adaptReceiptFrame(frame, settings) {
  const page = frame.contentDocument;
  if (!page?.head || page.getElementById('zevaro-frame')) return;
  const style = page.createElement('style');
  style.id = 'zevaro-frame';
  style.textContent =
    '.gf-bar{display:none!important}.zevaro-letterhead{display:none}' +
    '@media (max-width: 400px){body{padding:6px!important}}';
  page.head.appendChild(style);

  const details = [settings?.address_line, settings?.tagline].map((text) => String(text ?? '').trim()).filter(Boolean);
  const header = page.querySelector('.gf-rcpt-hdr');
  const subs = header?.querySelectorAll('.gf-sub');
  if (!details.length || !subs?.length) return;
  const letterhead = page.createElement('div');
  letterhead.className = 'gf-sub zevaro-letterhead';
  letterhead.textContent = details.join(' · ');
  subs[subs.length - 1].after(letterhead);
}

export function printReceiptFrame(frame, paper) {
  const page = frame.contentDocument;
  let style = page.getElementById('zevaro-paper');
  if (!style) {
    style = page.createElement('style');
    style.id = 'zevaro-paper';
    page.head.appendChild(style);
  }
  style.textContent = paperStyle(paper);
  frame.contentWindow.focus();
  frame.contentWindow.print();
}
