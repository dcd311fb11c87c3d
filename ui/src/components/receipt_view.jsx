// One receipt, as the printable page (printed on an 80 mm or 58 mm roll or an A4 page) or as the thermal
// printer's text.
import { useEffect, useRef, useState } from 'preact/hooks';
import { apiUrl } from '../api/client.js';
import { fetchReceiptJson, fetchThermalReceipt, receiptPath } from '../api/club.js';
import { useClub } from '../lib/club_context.js';
import { useStoredChoice } from '../lib/use_stored_choice.js';
import { Icon } from './icon.jsx';
import { Notice } from './notice.jsx';
import { DEFAULT_PAPER, PAPERS, adaptReceiptFrame, printReceiptFrame } from './receipt_paper.js';

const PAPER_KEY = 'zevaro.receiptPaper';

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

export function ReceiptView({ receiptKey }) {
  const { state } = useClub();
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
            title={`Receipt ${receipt.receipt_no}`}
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
