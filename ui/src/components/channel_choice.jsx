// The channel a message goes out on, as a row of pressed/unpressed buttons: one press, no menu to open.
import { Icon } from './icon.jsx';
import { MESSAGE_CHANNELS } from '../lib/send_message.js';

export function ChannelChoice({ value, onValue, channels = MESSAGE_CHANNELS }) {
  return (
    <div class="chips channel-choice" role="group" aria-label="Send by">
      {channels.map((channel) => (
        <button
          type="button"
          class="chip"
          aria-pressed={value === channel.id}
          onClick={() => onValue(channel.id)}
          key={channel.id}
        >
          <Icon name={channel.icon} />
          <span>{channel.label}</span>
        </button>
      ))}
    </div>
  );
}
