// One receipt, as the printable page (printed for 58 mm or 80 mm paper) or as the thermal printer's text.
import { useEffect, useRef, useState } from 'preact/hooks';
import { apiUrl } from '../api/client.js';
import { fetchReceiptJson, fetchThermalReceipt, receiptPath } from '../api/club.js';
import { Icon } from './icon.jsx';
import { Notice } from './notice.jsx';

// Narrows the receipt card to the paper and drops the screen margins, inside the receipt's own frame.
function paperStyle(widthMm) {
  const small = widthMm < 70;
  return `@page{size:${widthMm}mm auto;margin:2mm}@media print{body{padding:0!important}.gf-rcpt{max-width:none!important;width:${
    widthMm - 4
  }mm!important;padding:0!important;border:0!important;font-size:${small ? 10 : 12}px!important}.gf-qr-wrap svg{width:${
    small ? 30 : 38
  }mm!important;height:auto!important}}`;
}

// The receipt page pads its card for a desktop tab; in a phone's dialog that padding pushes the card out of
// view, so it shrinks there.
function fitNarrowScreens(frame) {
  const page = frame.contentDocument;
  if (!page?.head) return;
  const style = page.createElement('style');
  style.textContent = '@media (max-width: 400px){body{padding:6px!important}}';
  page.head.appendChild(style);
}

export function printReceiptFrame(frame, widthMm) {
  const page = frame.contentDocument;
  let style = page.getElementById('zevaro-paper');
  if (!style) {
    style = page.createElement('style');
    style.id = 'zevaro-paper';
    page.head.appendChild(style);
  }
  style.textContent = paperStyle(widthMm);
  frame.contentWindow.focus();
  frame.contentWindow.print();
}

export function ReceiptView({ receiptKey }) {
  const frame = useRef(null);
  const [receipt, setReceipt] = useState(null);
  const [error, setError] = useState('');
  const [tab, setTab] = useState('page');
  const [thermal, setThermal] = useState('');
  const [frameReady, setFrameReady] = useState(false);
  const [copied, setCopied] = useState(false);

  useEffect(() => {
    let live = true;
    setReceipt(null);
    setError('');
    fetchReceiptJson(receiptKey)
      .then((reply) => live && setReceipt(reply))
      .catch((failure) => live && setError(failure.message));
    return () => {
      live = false;
    };
  }, [receiptKey]);

  useEffect(() => {
    if (tab !== 'thermal' || !receipt || thermal) return;
    fetchThermalReceipt(receipt.receipt_no).then(setThermal, (failure) => setError(failure.message));
  }, [tab, receipt, thermal]);

  if (error) return <Notice kind="error">{error}</Notice>;
  if (!receipt) return <p class="muted">Loading receipt…</p>;

  const pageUrl = apiUrl(receiptPath(receipt.receipt_no));
  const copy = async () => {
    try {
      await navigator.clipboard.writeText(thermal);
      setCopied(true);
    } catch {
      setCopied(false);
    }
  };

  return (
    <div class="receipt-view" data-receipt={receipt.receipt_no}>
      <div class="tabs" role="tablist" aria-label="Receipt form">
        <button type="button" role="tab" class="tab" aria-selected={tab === 'page'} onClick={() => setTab('page')}>
          Printable receipt
        </button>
        <button
          type="button"
          role="tab"
          class="tab"
          aria-selected={tab === 'thermal'}
          onClick={() => setTab('thermal')}
        >
          Thermal printer text
        </button>
      </div>
      {tab === 'page' ? (
        <div class="grid">
          <div class="btn-row">
            <button
              type="button"
              class="btn"
              disabled={!frameReady}
              onClick={() => printReceiptFrame(frame.current, 80)}
            >
              <Icon name="fa-print" />
              <span>Print 80 mm</span>
            </button>
            <button
              type="button"
              class="btn btn-secondary"
              disabled={!frameReady}
              onClick={() => printReceiptFrame(frame.current, 58)}
            >
              <Icon name="fa-print" />
              <span>Print 58 mm</span>
            </button>
            <a class="btn btn-ghost" href={pageUrl} target="_blank" rel="noopener">
              <Icon name="fa-up-right-from-square" />
              <span>Open in new tab</span>
            </a>
          </div>
          <iframe
            ref={frame}
            class="receipt-frame"
            title={`Receipt ${receipt.receipt_no}`}
            src={pageUrl}
            onLoad={(event) => {
              fitNarrowScreens(event.currentTarget);
              setFrameReady(true);
            }}
          />
        </div>
      ) : (
        <div class="grid">
          <div class="btn-row">
            <button type="button" class="btn btn-secondary" disabled={!thermal} onClick={copy}>
              <Icon name={copied ? 'fa-check' : 'fa-copy'} />
              <span>{copied ? 'Copied' : 'Copy text'}</span>
            </button>
          </div>
          <pre class="thermal" aria-label="Thermal receipt text">
            {thermal || 'Loading…'}
          </pre>
        </div>
      )}
    </div>
  );
}
