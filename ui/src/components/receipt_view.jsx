// One receipt, as the printable page (printed on an 80 mm or 58 mm roll or an A4 page) or as the thermal
// printer's text. A payment's receipt or a till sale's: the till's lists every line of the sale.
import { useEffect, useRef, useState } from 'preact/hooks';
import { apiUrl } from '../api/client.js';
import { fetchReceiptJson, fetchThermalReceipt, receiptPath } from '../api/club.js';
import { fetchTillReceiptJson, tillReceiptPath } from '../api/money.js';
import { useClub } from '../lib/club_context.js';
import { useStoredChoice } from '../lib/use_stored_choice.js';
import { Icon } from './icon.jsx';
import { Notice } from './notice.jsx';
import { ReceiptDelivery } from './receipt_delivery.jsx';
import { DEFAULT_PAPER, PAPERS, adaptReceiptFrame, printReceiptFrame } from './receipt_paper.js';

const PAPER_KEY = 'zevaro.receiptPaper';

// Where each kind of receipt comes from. The till's route has no text form of its own; its JSON may carry
// the thermal text, and the tab shows only when it does.
const SOURCES = {
  payment: { path: receiptPath, load: fetchReceiptJson, thermal: (receipt) => fetchThermalReceipt(receipt.receipt_no) },
  till: {
    path: tillReceiptPath,
    load: fetchTillReceiptJson,
    thermal: (receipt) => Promise.resolve(receipt.escpos || receipt.text || ''),
    hasThermal: (receipt) => Boolean(receipt.escpos || receipt.text),
  },
};

// The paper is this PC's printer, so the choice is kept for the next receipt.
function PaperChoice({ paper, onPaper }) {
  return (
    <div class="chips" role="group" aria-label="Paper">
      {PAPERS.map((choice) => (
        <button
          type="button"
          class="chip"
          aria-pressed={paper === choice.id}
          title={choice.hint}
          onClick={() => onPaper(choice.id)}
          key={choice.id}
        >
          {choice.label}
        </button>
      ))}
    </div>
  );
}

// The member's phone, when the caller knows it, goes to Send receipt; otherwise a payment in the club's latest
// list lends its member's.
function memberPhone(state, number, phone) {
  if (phone) return phone;
  const payment = (state?.payments ?? []).find((candidate) => candidate.receipt_no === number);
  return payment?.member_phone ?? '';
}

export function ReceiptView({ receiptKey, kind = 'payment', phone = '' }) {
  const { state } = useClub();
  const source = SOURCES[kind];
  const frame = useRef(null);
  const [paper, setPaper] = useStoredChoice(
    PAPER_KEY,
    PAPERS.map((choice) => choice.id),
    DEFAULT_PAPER,
  );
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
    source
      .load(receiptKey)
      .then((reply) => live && setReceipt(reply))
      .catch((failure) => live && setError(failure.message));
    return () => {
      live = false;
    };
  }, [receiptKey, kind]);

  useEffect(() => {
    if (tab !== 'thermal' || !receipt || thermal) return;
    source.thermal(receipt).then(setThermal, (failure) => setError(failure.message));
  }, [tab, receipt, thermal]);

  if (error) return <Notice kind="error">{error}</Notice>;
  if (!receipt) return <p class="muted">Loading receipt…</p>;

  const number = receipt.receipt_no || receiptKey;
  const pageUrl = apiUrl(source.path(number));
  const withThermal = source.hasThermal ? source.hasThermal(receipt) : true;
  const copy = async () => {
    try {
      await navigator.clipboard.writeText(thermal);
      setCopied(true);
    } catch {
      setCopied(false);
    }
  };

  return (
    <div class="receipt-view" data-receipt={number}>
      <ReceiptDelivery
        number={number}
        text={receipt.escpos || receipt.text || ''}
        phone={memberPhone(state, number, phone)}
      />
      <div class="tabs" role="tablist" aria-label="Receipt form" hidden={!withThermal}>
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
            <PaperChoice paper={paper} onPaper={setPaper} />
            <button
              type="button"
              class="btn"
              disabled={!frameReady}
              onClick={() => printReceiptFrame(frame.current, paper)}
            >
              <Icon name="fa-print" />
              <span>Print {PAPERS.find((choice) => choice.id === paper).label}</span>
            </button>
            <a class="btn btn-ghost" href={pageUrl} target="_blank" rel="noopener">
              <Icon name="fa-up-right-from-square" />
              <span>Open in new tab</span>
            </a>
          </div>
          <iframe
            ref={frame}
            class="receipt-frame"
            title={`Receipt ${number}`}
            src={pageUrl}
            onLoad={(event) => {
              adaptReceiptFrame(event.currentTarget, state?.settings);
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
