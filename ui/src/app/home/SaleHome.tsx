import { Button } from '@mantine/core';
import {
  IconArrowsExchange,
  IconCloudOff,
  IconCalendarEvent,
  IconCashRegister,
  IconReceipt,
} from '@tabler/icons-react';
import { useEffect } from 'react';
import { useNavigate } from 'react-router';
import {
  selectActiveEvent,
  selectMayChangeEvent,
  unsetEventActive,
} from '../../catalog/event/eventSlice';
import { clearCart, clearPayment } from '../../catalog/salesActions';
import { DAY_SALES_ROUTE } from '../../sales/journal/UnprintedSalesNotice';
import { dayBounds } from '../../sales/journal/daySales';
import { loadDay } from '../../sales/journal/journalSlice';
import { DoubleChargeNotice } from '../../sales/refund/DoubleChargeNotice';
import { selectCashierControlActive } from '../../core/auth/authSlice';
import { NoPrinterNotice } from '../../printer/NoPrinterNotice';
import { usePinDialog } from '../../cashier/pin/usePinDialog';
import { OFFLINE_ROUTE, selectOfflineAccess } from '../../sales/offline/offlineAccess';
import { selectAppMode, unsetAppModeActive } from '../appSlice';
import { ScreenFrame } from '../frame/ScreenFrame';
import { useAppDispatch, useAppSelector } from '../hooks';
import { HomeTile, TileGrid } from './HomeTile';
import { SaleModuleIcon } from './saleModuleIcon';
import { selectAvailableSaleModules } from './saleModules';

/** How long after the sale home shows the code of "Vendas do dia" is fetched. */
const DAY_SALES_PRELOAD_MS = 2_000;

/** The tiles of the chosen event and sale module. */
export function SaleHome() {
  const dispatch = useAppDispatch();
  const navigate = useNavigate();
  const event = useAppSelector(selectActiveEvent);
  const module = useAppSelector(selectAppMode);
  const cashierControl = useAppSelector(selectCashierControlActive);
  const modules = useAppSelector(selectAvailableSaleModules);
  const mayChangeEvent = useAppSelector(selectMayChangeEvent);
  const offlineAccess = useAppSelector(selectOfflineAccess);
  const { openPinDialog, pinDialog } = usePinDialog();
  const openOffline = () => {
    if (offlineAccess === 'withPin')
      openPinDialog({ title: 'Venda offline', onSuccess: () => navigate(OFFLINE_ROUTE) });
    else navigate(OFFLINE_ROUTE);
  };

  // Back home means no sale is under way.
  useEffect(() => {
    dispatch(clearCart());
    dispatch(clearPayment());
  }, [dispatch]);
  // "Vendas do dia" opens at once when its screen's code is already here: fetched once the home
  // has settled, not while it draws.
  useEffect(() => {
    const timer = setTimeout(() => {
      void import('../root/otherScreenStyles');
      void import('../../sales/journal/DaySalesScreen');
    }, DAY_SALES_PRELOAD_MS);
    return () => clearTimeout(timer);
  }, []);
  // The day is asked of the ledger while its screen loads.
  const openDaySales = () => {
    const [from, to] = dayBounds(new Date());
    void dispatch(loadDay({ from, to }));
    navigate(DAY_SALES_ROUTE);
  };

  if (!module) return null;
  return (
    <ScreenFrame
      title={event?.titulo}
      description={event?.data}
      action={
        <Button variant="light" leftSection={<IconReceipt size={18} />} onClick={openDaySales}>
          Vendas do dia
        </Button>
      }
    >
      <NoPrinterNotice />
      <DoubleChargeNotice />
      <TileGrid>
        <HomeTile
          icon={<SaleModuleIcon name={module.icon} />}
          title="Vender"
          description={module.description}
          firstFocus
          onClick={() => navigate(`/sales/${module.route}`)}
        />
        {offlineAccess !== 'refused' && (
          <HomeTile
            icon={<IconCloudOff size={48} />}
            title="Venda offline"
            description="Reserve itens para vender quando a rede cair."
            onClick={openOffline}
          />
        )}
        {cashierControl && (
          <HomeTile
            icon={<IconCashRegister size={48} />}
            title="Caixa"
            description="Realiza o controle de caixa"
            onClick={() => navigate('/cashier')}
          />
        )}
        {modules.length > 1 && (
          <HomeTile
            icon={<IconArrowsExchange size={48} />}
            title="Trocar tipo"
            description="Volte para a lista de tipos de venda."
            onClick={() => void dispatch(unsetAppModeActive())}
          />
        )}
        {mayChangeEvent && (
          <HomeTile
            icon={<IconCalendarEvent size={48} />}
            title="Trocar evento"
            description="Volte para a lista de eventos."
            onClick={() => void dispatch(unsetEventActive())}
          />
        )}
      </TileGrid>
      {pinDialog}
    </ScreenFrame>
  );
}
