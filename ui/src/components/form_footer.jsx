// The end of a form: the server's refusal exactly as worded, then the submit button that shows the saving
// state, then any other buttons.
import { BusyButton } from './busy_button.jsx';
import { Notice } from './notice.jsx';

export function FormFooter({ action, label, icon, busyText, disabled, children }) {
  return (
    <>
      <Notice kind="error">{action.error}</Notice>
      <div class="btn-row">
        <BusyButton busy={action.busy} icon={icon} busyText={busyText} disabled={disabled}>
          {label}
        </BusyButton>
        {children}
      </div>
    </>
  );
}
