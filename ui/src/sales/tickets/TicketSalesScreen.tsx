import { useEffect } from 'react';
import { useNavigate } from 'react-router';
import { ScreenFrame } from '../../app/frame/ScreenFrame';
import { useAppSelector } from '../../app/hooks';
import { selectActiveEvent } from '../../catalog/event/eventSlice';
import { CheckoutDialog } from '../checkout/CheckoutDialog';
import { OrderPanel } from '../checkout/OrderPanel';
import { SaleActionBar } from '../checkout/SaleActionBar';
import { SaleScreenLayout } from '../checkout/SaleScreenLayout';
import { TicketCartList } from './TicketCartList';
import { TicketChooser } from './TicketChooser';
import { TicketContextPanel } from './TicketContextPanel';

/** Route "/sales/tickets": tickets of the active event, by session, sector and place. */
export function TicketSalesScreen() {
  const navigate = useNavigate();
  const event = useAppSelector(selectActiveEvent);

  // Without an event there is nothing to sell here ("Trocar evento" leaves it too).
  useEffect(() => {
    if (!event) navigate('/', { replace: true });
  }, [event, navigate]);

  return (
    <ScreenFrame>
      {event && (
        <SaleScreenLayout
          columns="2fr 1fr"
          topLeft={<TicketContextPanel />}
          topRight={<SaleActionBar />}
          bottomLeft={<TicketChooser />}
          bottomRight={
            <OrderPanel>
              <TicketCartList />
            </OrderPanel>
          }
        />
      )}
      <CheckoutDialog />
    </ScreenFrame>
  );
}
